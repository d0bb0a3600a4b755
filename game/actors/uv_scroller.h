#pragma once
// UVScroller: steps the main texture offset of its renderer once per physics step, N + 1 frames
// per cycle on each axis with a frame count N (offsets 0, 1/N ... 1, then 0 again).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class UVScroller final : public engine::Behaviour {
  public:
    int scrollFrameU = 0;
    int scrollFrameV = 0;

    static void Reflect(engine::TypeInfo<UVScroller>& t);
    void FixedUpdate() override;
    engine::Vector2 Offset() const { return mOffset; }

  private:
    static float Step(int frames, int& now);
    int mNowFrameU = 0;
    int mNowFrameV = 0;
    engine::Vector2 mOffset{0, 0};
};

}  // namespace game
