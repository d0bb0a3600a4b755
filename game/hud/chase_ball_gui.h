#pragma once
// ChaseBallGUI: the banner while the camera follows the ball. A read-out of the pins this shot has
// knocked down flashes up at every fall, holds, then fades; when the shot is scored the result
// banner shows (strike, spare, miss), a strike with its run: marks one by one up to
// `dispStrikeMark`, beyond that one mark, a multiplication sign and the count.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/gui/sprite.h"
#include "game/hud/hud_widget_ports.h"
#include "game/hud/number_counter.h"
#include "game/ui/string_sprite.h"

namespace game {

class ChaseBallGUI final : public ChaseBallGUIPort {
  public:
    // Designer fields.
    std::vector<engine::Ref<engine::Sprite>> setAlphaObj;  // the read-out's sprites
    engine::Ref<NumberCounter> downPinsNum;
    float alphaDownSpeed = 1.0f;  // alpha lost per second while fading
    float StartAlphaDown = 1.0f;  // seconds the read-out stays opaque
    std::vector<engine::Ref<engine::GameObject>> resultObj;  // by ResultType
    std::vector<std::string> strikeNames;                    // by run length
    std::string strikePerfectNames;
    std::vector<engine::Ref<engine::GameObject>> strikeMark;
    engine::Ref<engine::GameObject> strikeKakeru;
    engine::Ref<NumberCounter> strikeNum;
    int dispStrikeMark = 3;
    engine::Ref<StringSprite> stringSpriteStrike;  // re-centres the strike banner's row
    float dropHeight = 240;  // GUI units a banner with a fall animation drops from
    float pinDownAlpha = 0;
    float startAlphaDownCount = 0;

    static void Reflect(engine::TypeInfo<ChaseBallGUI>& t);
    void Update() override;

    void SetInit() override;
    void SetResult(ResultType type) override;
    void StrikeInfoAllHide();
    void RecievePinDown();

    // The banner showing (a ResultType), or -1 for none; the strike banner's sprite name.
    int ShownResult() const;
    std::string StrikeBannerSprite() const;
    int ShownStrikeMarks() const;

  private:
    void ApplyAlpha();
    void Drop(engine::GameObject& banner);
    engine::Sprite* StrikeBanner() const;
    bool mWarnedNames = false;
};

}  // namespace game
