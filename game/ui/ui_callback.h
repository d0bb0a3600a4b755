#pragma once
// The completion callback every UI animation offers designers: a method called by name on a
// chosen object, skipped when either is unset.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace game {

inline void CallUiCallback(engine::World& world, const engine::Ref<engine::GameObject>& target,
                           const std::string& method) {
    if (engine::GameObject* go = target.get(); go && !method.empty()) world.SendMessage(*go, method);
}

}  // namespace game
