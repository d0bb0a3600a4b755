#pragma once
// Sprite: one frame of a generated atlas, chosen by name and switchable by name at run time.
// Its size in GUI units is the frame's pixel size times `scale` (then the transform's scale).
// An unknown name logs one error line naming it (when first drawn or measured) and the sprite
// draws nothing.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/gui_bounds.h"
#include "engine/gui/sprite_atlas.h"

namespace engine {

class Sprite final : public Behaviour {
  public:
    // Designer fields (the name goes through SetSprite, so a new name is checked when it shows).
    std::string atlas;  // atlas searched first ("Hud"); empty: any atlas
    Color color{1, 1, 1, 1};      // multiplies the picture; alpha fades it
    Vector3 scale{1, 1, 1};       // sprite scale (the game's resolution scaling changes this)
    Vector2 pivot{0.5f, 0.5f};    // point of the frame at the transform: (0, 0) bottom-left, (1, 1) top-right
    bool rendererEnabled = true;  // false: kept in the layout, not drawn
    std::string sortingLayer = "Default";
    int orderInLayer = 0;  // higher draws on top within a sorting layer

    void SetSprite(const std::string& name);
    const std::string& CurrentSprite() const { return spriteName; }
    bool HasFrame();      // the current name was found in an atlas
    Vector2 FrameSize();  // pixels of the frame; zero when none
    void SetColor(const Color& c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    // Local bounds (the sprite's own space, scale included, transform excluded) and world bounds.
    GuiBounds GetBounds();
    GuiBounds GetWorldBounds();
    // Frame and atlas currently drawn (null frame: nothing).
    const SpriteFrame* Frame();
    const std::shared_ptr<SpriteAtlas>& Atlas();
    bool IsVisible() const;  // active, enabled and renderer enabled
    // The current name has been looked up (Frame() would look nothing up).
    bool Resolved() const { return mResolved && mResolvedName == spriteName; }

    void Awake() override;
    static void Reflect(TypeInfo<Sprite>& t);

  private:
    void Resolve();
    friend class GuiSystem;
    std::string spriteName;
    bool mAwake = false;
    bool mUnchecked = false;  // in GuiSystem's list of sprites to look up when shown
    std::string mResolvedName;
    bool mResolved = false;
    std::shared_ptr<SpriteAtlas> mAtlas;
    const SpriteFrame* mFrame = nullptr;
};

}  // namespace engine
