#pragma once
// StringSprite: rows of sprites (words, marks, digits) laid out left to right and centred on a
// mark point's local x. Hidden sprites take no room. offSetX is the gap after every sprite (the
// last one too, so a row's visible middle sits offSetX / 2 left of the mark); it is stretched
// once by the horizontal resolution factor before the first frame.
//
// Call SetAligned() after changing which sprites of a row show or their pictures.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Sprite;
}

namespace game {

struct StringSpriteData {
    std::vector<engine::Ref<engine::Sprite>> descriptionLine;  // left to right
    engine::Ref<engine::Transform> descriptionLinePoint;       // its local x is the row's centre
    static void Reflect(engine::RecordInfo<StringSpriteData>& r);
};

class StringSprite final : public engine::Behaviour {
  public:
    std::vector<StringSpriteData> stringSpriteData;
    float offSetX = 0;

    void SetAligned();
    void SetCenterAligned(const std::vector<engine::Ref<engine::Sprite>>& target_sprite,
                          const engine::Vector3& markPoint);
    // The layout itself: counted sprites centred on markX with `gap` after each.
    static void CenterRow(const std::vector<engine::Ref<engine::Sprite>>& row, float markX, float gap);
    // The width a sprite takes in its parent's space: its bounds times its own x scale.
    static float RowWidth(engine::Sprite& sprite);

    void Start() override;
    static void Reflect(engine::TypeInfo<StringSprite>& t);

  private:
    bool mGapScaled = false;
};

}  // namespace game
