#pragma once
// The scene's managers as the player and the course scripts reach them: the registered instance,
// or the one in the scene; none (and no error line) in a scene without one, such as a course
// opened on its own.
#include "engine/core/world.h"

namespace game {

template <class T>
T* FindSingleton(engine::World& w) {
    if (T::IsAlive(w) || w.FindObjectOfType<T>()) return T::Instance(w);
    return nullptr;
}

}  // namespace game
