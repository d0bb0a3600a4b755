#pragma once
// AnimationService: evaluates every enabled Animator on an active object once per frame, in game
// time, in the frame's Animation phase. Animators join it when enabled.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

class Animator;
class World;

class AnimationService final : public Service, public Subsystem {
  public:
    explicit AnimationService(World& world) : mWorld(world) {}
    ~AnimationService() override;
    static AnimationService& Of(World& world);

    void Add(Animator& a);
    void Remove(Animator& a);
    void LateFrame(World& world, FramePhase phase) override;
    // Evaluates every animator by dt (the frame calls this with the game delta time).
    void Advance(float dt);
    size_t Count() const { return mAnimators.size(); }

  private:
    World& mWorld;
    std::vector<Ref<Animator>> mAnimators;
    bool mAdvancing = false;
    bool mDirty = false;
};

}  // namespace engine
