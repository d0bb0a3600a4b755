#pragma once
// The GUI toolkit's service on a world: sprites by name across the generated atlases, fonts,
// sorting layers, the GUI cameras, sprites, text meshes and buttons alive in the world, touch
// routing to buttons and drawing after the 3D cameras. Created on first use (GuiSystem::Of).
//
// Settings (section "gui" of ProjectSettings): "nativeResolution" [w, h] (default 640 x 1136),
// "sortingLayers" [names, back to front] (default "Background", "Default", "ForeGround").
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/gui/sprite_atlas.h"
#include "engine/gui/text_raster.h"

namespace engine {

class World;
class Sprite;
class TextMesh;
class Button;
class GuiCamera;
class GuiRenderer;
class TouchRouter;
class KeyNavigator;
class RenderDevice;

struct SpriteLookup {
    std::shared_ptr<SpriteAtlas> atlas;
    const SpriteFrame* frame = nullptr;
    explicit operator bool() const { return frame != nullptr; }
};

class GuiSystem final : public Service, public Subsystem {
  public:
    explicit GuiSystem(World& world);
    ~GuiSystem() override;
    // The world's GUI system, made and added to the frame the first time it is asked for.
    static GuiSystem& Of(World& world);
    World& world() const { return mWorld; }

    // ---- sprites and fonts ----
    // The frame named `name`, searched in `preferredAtlas` first (may be empty), then in every
    // atlas of "Gui/Atlas/index". An unknown name logs one error line per name and gives none.
    SpriteLookup FindSprite(const std::string& name, const std::string& preferredAtlas = {});
    const std::vector<std::shared_ptr<SpriteAtlas>>& LoadedAtlases() const { return mAtlases; }
    FontCache& fonts() { return mFonts; }
    // The file of font "IPAGothic", "DejaVuSans", ... under "Fonts/"; empty (logged once) if absent.
    std::string FontFile(const std::string& fontName);

    // ---- settings ----
    Vector2 NativeResolution() const { return mNativeResolution; }
    // Back-to-front index of a sorting layer; an unknown name logs once and sorts as "Default".
    int SortingLayerIndex(const std::string& layer);
    const std::string& SortingLayerName(int index) const;

    // ---- what is alive (components register themselves when they wake) ----
    void Register(Sprite& s);
    // A sprite woke or took another name: its name is looked up once it shows (see Render).
    void NoteUnchecked(Sprite& s);
    void Register(TextMesh& t);
    void Register(Button& b);
    void Register(GuiCamera& c);
    std::vector<Sprite*> Sprites();
    std::vector<TextMesh*> TextMeshes();
    std::vector<Button*> Buttons();
    // Active, enabled GUI cameras by depth; the first is the one touches are mapped with.
    std::vector<GuiCamera*> Cameras();
    GuiCamera* MainCamera();

    // ---- frame ----
    // Routes this frame's touches (or the mouse) to buttons; runs once per frame, from the GUI
    // camera's Update, so button events arrive before most Updates of the frame.
    // The keys' focus and the back key go after the touches (key_navigator.h).
    void RouteTouches();
    TouchRouter& router() { return *mRouter; }
    KeyNavigator& keys() { return *mKeys; }
    // Draws every GUI camera's layout. Render() does it after the world's RenderSystem, on its
    // device, or on the device set here (tests); with neither nothing is drawn. A device that
    // takes no draws (headless) gets none: only the visible sprites' names are looked up.
    void SetDevice(RenderDevice* device, int backBufferWidth, int backBufferHeight);
    void Draw(RenderDevice& device, int backBufferWidth, int backBufferHeight);
    GuiRenderer& renderer() { return *mRenderer; }
    void Render(World&) override;
    // A scene change: the new scene's first drawn frame keeps the atlas pages it draws, the
    // rest are given back.
    void BeforeSceneUnload(World&) override;

  private:
    void LoadIndex();
    void CheckShownNames(bool lookUp);
    template <class T>
    static std::vector<T*> Alive(std::vector<Ref<T>>& list);

    World& mWorld;
    Vector2 mNativeResolution{640, 1136};
    std::vector<std::string> mSortingLayers;
    std::set<std::string> mUnknownLayers;
    bool mIndexLoaded = false;
    std::vector<std::shared_ptr<SpriteAtlas>> mAtlases;
    std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> mAtlasByName;
    std::set<std::string> mMissingSprites;
    std::set<std::string> mMissingFonts;
    std::unordered_map<std::string, std::string> mFontFiles;
    FontCache mFonts;
    std::vector<Ref<Sprite>> mSprites;
    std::vector<Ref<Sprite>> mUnchecked;  // not yet looked up under their current names
    std::vector<Ref<TextMesh>> mTexts;
    std::vector<Ref<Button>> mButtons;
    std::vector<Ref<GuiCamera>> mCameras;
    int64_t mRoutedFrame = -1;
    std::unique_ptr<TouchRouter> mRouter;
    std::unique_ptr<KeyNavigator> mKeys;
    std::unique_ptr<GuiRenderer> mRenderer;
    RenderDevice* mDevice = nullptr;
    int mBackBufferWidth = 0, mBackBufferHeight = 0;
};

}  // namespace engine
