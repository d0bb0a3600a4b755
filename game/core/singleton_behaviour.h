#pragma once
// SingletonBehaviour<T>: base of the game's manager scene scripts. One registered instance of T
// per world, found on first use. The registration lives in the world (not in a static), so two
// worlds in one process each have their own managers; a destroyed instance reads as none.
#include <cstddef>
#include <typeindex>
#include <vector>

#include "engine/core/world.h"

namespace game {

class SingletonRegistry final : public engine::Service {
  public:
    static SingletonRegistry& Of(engine::World& w) {
        if (auto* r = w.Get<SingletonRegistry>()) return *r;
        return w.Add(std::make_unique<SingletonRegistry>());
    }
    // A number per manager type, the same in every world: the managers are asked for many times
    // a frame, so their slots are a flat table.
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    engine::Ref<engine::Behaviour>& Slot(size_t slot) {
        if (mSlots.size() <= slot) mSlots.resize(slot + 1);
        return mSlots[slot];
    }

  private:
    std::vector<engine::Ref<engine::Behaviour>> mSlots;
};

template <class T>
class SingletonBehaviour : public engine::Behaviour {
  public:
    // The registered instance; when none is alive, the first object of type T in the loaded
    // scene is registered. None found: an error line "<Type>is nothing." and null.
    static T* Instance(engine::World& w) {
        auto& slot = SingletonRegistry::Of(w).Slot(SingletonRegistry::SlotOf<T>());
        if (!slot) {
            T* found = w.FindObjectOfType<T>();
            if (!found) {
                w.log().Error(TypeName() + "is nothing.");
                return nullptr;
            }
            slot = engine::Ref<engine::Behaviour>(found);
        }
        return static_cast<T*>(slot.get());
    }
    // Whether a live instance is registered; never searches.
    static bool IsAlive(engine::World& w) {
        auto* reg = w.Get<SingletonRegistry>();
        if (!reg) return false;
        return bool(reg->Slot(SingletonRegistry::SlotOf<T>()));
    }

  protected:
    // For Awake: true when this is the registered instance; otherwise the object is destroyed
    // (a later copy brought by another scene) and false is returned.
    bool ClaimInstanceOrDestroy() {
        if (Instance(world()) == static_cast<T*>(this)) return true;
        world().Destroy(gameObject());
        return false;
    }

  private:
    static std::string TypeName() {
        if (auto* info = engine::TypeRegistry::Instance().Find(std::type_index(typeid(T)))) return info->name;
        return "Singleton";
    }
};

}  // namespace game
