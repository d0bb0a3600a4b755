#pragma once
// Services hang off a World by type (world.Add<T>, world.Get<T>); subsystems plug into the frame.
#include <cstddef>
#include <string>

namespace engine {

class World;
class Component;
class GameObject;

class Service {
public:
    virtual ~Service() = default;
};

// Each service type gets a small number the first time it is asked for, so a world keeps its
// services in a flat table: lookups happen many times a frame and must not hash type names.
size_t NextServiceSlot();
template <class T>
size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
}

enum class FramePhase { Tweens, Animation };

// Hooks a subsystem (physics, renderer, tweens, animation, audio) gets from the frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void FixedStep(World&, float /*dt*/) {}      // after every FixedUpdate of the step
    virtual void LateFrame(World&, FramePhase) {}        // after Update and the sequences
    virtual void Render(World&) {}                       // after LateUpdate
    virtual void ComponentAdded(Component&) {}           // a component was attached
    virtual void ComponentRemoved(Component&) {}         // about to be destroyed (still valid)
    virtual void ActiveChanged(GameObject&) {}           // activeInHierarchy of this object changed
    virtual void BeforeSceneUnload(World&) {}
    virtual void AfterSceneLoad(World&) {}
    virtual void ApplicationPause(World&, bool /*paused*/) {}
};

}  // namespace engine
