#pragma once
// Base of everything a scene holds: a name, a per-world instance id and the life token that
// Ref<T> handles watch.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class World;

class Object {
public:
    Object() : mLife(std::make_shared<LifeToken>()) {}
    virtual ~Object() { mLife->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return mInstanceId; }
    const std::shared_ptr<LifeToken>& Life() const { return mLife; }
    bool Alive() const { return mLife->alive; }

protected:
    friend class World;
    void MarkDead() { mLife->alive = false; }
    uint64_t mInstanceId = 0;

private:
    std::shared_ptr<LifeToken> mLife;
};

template <class T>
Ref<T>::Ref(T* p) : mPtr(p) {
    if (p) mLife = static_cast<const Object*>(p)->Life();
}

}  // namespace engine
