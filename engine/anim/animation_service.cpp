/*
 * Runs the animators of a world from the frame loop. Of() creates the service on first use and
 * registers it as a subsystem, LateFrame calls Advance in the Animation phase, and Advance
 * evaluates the enabled animators in the order they joined. Entries removed during a pass are
 * emptied at once and erased after it.
 */
#include "engine/anim/animation_service.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace engine {

AnimationService::~AnimationService() {
    mWorld.RemoveSubsystem(this);
}

AnimationService& AnimationService::Of(World& world) {
    if (auto* s = world.Get<AnimationService>()) return *s;
    auto& s = world.Add(std::make_unique<AnimationService>(world));
    world.AddSubsystem(&s);
    return s;
}

void AnimationService::Add(Animator& a) {
    for (auto& r : mAnimators)
        if (r.get() == &a) return;
    mAnimators.emplace_back(&a);
}

void AnimationService::Remove(Animator& a) {
    for (auto& r : mAnimators)
        if (r.get() == &a) {
            // Erasing during a pass would shift the indices Advance is using, so the entry is
            // emptied first.
            r.reset();
            mDirty = true;
        }
    if (!mAdvancing && mDirty) {
        mAnimators.erase(std::remove_if(mAnimators.begin(), mAnimators.end(), [](auto& r) { return !r; }),
                         mAnimators.end());
        mDirty = false;
    }
}

void AnimationService::LateFrame(World& world, FramePhase phase) {
    if (phase == FramePhase::Animation) Advance(world.time().deltaTime);
}

void AnimationService::Advance(float dt) {
    mAdvancing = true;
    // Animators added during the pass wait for the next one.
    const size_t n = mAnimators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = mAnimators[i].get();
        if (!a) {
            mDirty = true;
            continue;
        }
        if (a->isActiveAndEnabled()) a->Evaluate(dt);
    }
    mAdvancing = false;
    if (mDirty) {
        mAnimators.erase(std::remove_if(mAnimators.begin(), mAnimators.end(), [](auto& r) { return !r; }),
                         mAnimators.end());
        mDirty = false;
    }
}

}  // namespace engine
