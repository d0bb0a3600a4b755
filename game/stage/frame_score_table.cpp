/*
 * Stores the pins of each ball and turns them into frame scores with strike and spare bonuses.
 * Record only notes a throw; Calc rebuilds scores and shown flags from the whole table, so a throw
 * must be recorded before the Calc that should count it.
 */
#include "game/stage/frame_score_table.h"

namespace game {

void FrameScoreTable::Record(int frame, int ball, int pins, bool allDown) {
    if (!InBall(frame, ball)) return;
    mFrameDownPins[frame][ball] = pins;
    if (allDown) mIsFrameAllDownPins[frame][ball] = true;
}

int FrameScoreTable::Calc(int frameLimit, int frameCount, int shotFrameCount, bool isGameClear) {
    if (frameLimit < 1) frameLimit = 1;
    if (frameLimit > MaxFrame) frameLimit = MaxFrame;
    mFrameScore.fill(0);
    mShown.fill(false);
    const auto& D = mFrameDownPins;
    const auto& A = mIsFrameAllDownPins;
    const int last = frameLimit - 1;
    int score = 0;
    for (int i = 0; i < frameLimit; ++i) {
        mFrameScore[i] = D[i][0] + D[i][1] + D[i][2];
        if (i == last) {
            // The last frame carries no bonus: its up to three balls simply add up.
            mShown[i] =
                shotFrameCount == 3 || (i == frameCount && shotFrameCount == 2 && !A[i][0] && !A[i][1]);
        } else if (A[i][0]) {
            mFrameScore[i] += D[i + 1][0];
            // After two strikes the second bonus ball lies one frame further on: strike, strike, 4
            // gives 10 + 10 + 4 = 24. The last frame holds its own extra balls, so its second ball
            // is used instead.
            if (A[i + 1][0] && i + 1 != last) {
                mFrameScore[i] += D[i + 2][0];
            } else {
                mFrameScore[i] += D[i + 1][1];
            }
            // Final once both bonus balls have been thrown.
            mShown[i] = frameCount - i + shotFrameCount > 2;
        } else if (A[i][1]) {
            mFrameScore[i] += D[i + 1][0];
            mShown[i] = frameCount > i;
        } else {
            mShown[i] = i <= frameCount && shotFrameCount == 2;
        }
        score += mFrameScore[i];
    }
    // A cleared game shows every frame reached, even those whose bonus balls were not thrown.
    if (isGameClear) {
        for (int i = 0; i <= frameCount && i < frameLimit; ++i) mShown[i] = true;
    }
    return score;
}

}  // namespace game
