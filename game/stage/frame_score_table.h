#pragma once
// The bowling sheet of one stage under the frame limit: pins of every ball, whether that ball left the
// set empty, and each frame's score with its strike or spare bonus. Pure bookkeeping; the stage
// controller decides when balls are recorded and sends the totals to the HUD.
#include <array>

namespace game {

class FrameScoreTable {
  public:
    static constexpr int MaxFrame = 10;      // frames the tables hold
    static constexpr int FrameShotNum3 = 3;  // balls of the last frame

    // Out-of-range frame or ball indices are ignored (the caller clamps the frame limit).
    void Record(int frame, int ball, int pins, bool allDown);

    // Recomputes every frame score of a stage of frameLimit frames (1..10) while ball shotFrameCount
    // (1..3) of frame frameCount is being scored. Returns the sum of all frame scores, bonuses still
    // incomplete included. Afterwards IsShown(i) tells whether frame i's total is final and may be drawn.
    int Calc(int frameLimit, int frameCount, int shotFrameCount, bool isGameClear);

    int FrameScore(int frame) const { return InFrame(frame) ? mFrameScore[frame] : 0; }
    bool IsShown(int frame) const { return InFrame(frame) && mShown[frame]; }
    int DownPins(int frame, int ball) const { return InBall(frame, ball) ? mFrameDownPins[frame][ball] : 0; }
    bool IsAllDown(int frame, int ball) const {
        return InBall(frame, ball) && mIsFrameAllDownPins[frame][ball];
    }

  private:
    static bool InFrame(int f) { return f >= 0 && f < MaxFrame; }
    static bool InBall(int f, int b) { return InFrame(f) && b >= 0 && b < FrameShotNum3; }

    std::array<std::array<int, FrameShotNum3>, MaxFrame> mFrameDownPins{};
    std::array<std::array<bool, FrameShotNum3>, MaxFrame> mIsFrameAllDownPins{};
    std::array<int, MaxFrame> mFrameScore{};
    std::array<bool, MaxFrame> mShown{};
};

}  // namespace game
