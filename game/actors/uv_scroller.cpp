/*
 * Advances one counter per axis in each physics step and writes both offsets to the renderer's
 * material, if there is one.
 */
#include "game/actors/uv_scroller.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

namespace game {

void UVScroller::Reflect(engine::TypeInfo<UVScroller>& t) {
    t.Field("scrollFrameU", &UVScroller::scrollFrameU);
    t.Field("scrollFrameV", &UVScroller::scrollFrameV);
}

float UVScroller::Step(int frames, int& now) {
    // A count of 0 holds the axis at offset 0 and keeps the division below from dividing by zero.
    if (frames == 0) return 0;
    const float offset = float(now) / float(frames);
    if (++now > frames) now = 0;
    return offset;
}

void UVScroller::FixedUpdate() {
    mOffset = {Step(scrollFrameU, mNowFrameU), Step(scrollFrameV, mNowFrameV)};
    if (auto* mr = GetComponent<engine::MeshRenderer>()) mr->material().mainTextureOffset = mOffset;
}

ENGINE_REGISTER_COMPONENT(UVScroller);

}  // namespace game
