#pragma once
// ScoreWakuData: one box of the frame sheet: a mark per ball (two, three in the last box), the
// running total up to this frame and the frame's number.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/hud/number_counter.h"
#include "game/stage/stage_types.h"

namespace game {

class ScoreWakuData final : public engine::Behaviour {
  public:
    // Designer fields.
    std::vector<engine::Ref<NumberCounter>> downPins;
    engine::Ref<NumberCounter> nowScore;
    engine::Ref<NumberCounter> frameNumber;

    static void Reflect(engine::TypeInfo<ScoreWakuData>& t);

    void SetDownPins(int SetNum, int SetNo, ResultType ResultFlg);
    void SetNowScore(int SetNum);
    void SetFrameNumber(int SetNum);

    // What each ball's slot shows: "X" strike, "/" spare, "G" gutter, "-" miss, the pins as
    // digits, "" nothing yet. Read back from the sprites.
    std::vector<std::string> DisplayedMarks() const;
    std::string DisplayedTotal() const;
    // The same into the caller's buffers (resized, their strings reused): read every frame.
    void ReadDisplayedMarks(std::vector<std::string>& marks) const;
    void ReadDisplayedTotal(std::string& total) const;

    static constexpr const char* StrikeSprite = "score_strike";
    static constexpr const char* SpareSprite = "score_spear";
    static constexpr const char* GutterSprite = "num_s_gutter";
    static constexpr const char* MissSprite = "num_s_miss";

  private:
    bool mWarnedBall = false;
};

}  // namespace game
