#pragma once
// Ref<T>: a checked weak handle to an engine object (a GameObject or a component).
// It reads as none (tests false, get() == nullptr) once the object is destroyed, so fields,
// sequences and callbacks can hold one across frames without dangling.
#include <memory>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; the object clears it when destroyed.
struct LifeToken {
    bool alive = true;
};

class Object;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);  // defined in object.h, which knows how to reach the token
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : mPtr(other.mPtr), mLife(other.mLife) {}

    T* get() const { return (mLife && mLife->alive) ? mPtr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Same target (two refs to one destroyed object are still equal to each other).
    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(mPtr) == static_cast<const void*>(o.mPtr); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() { mPtr = nullptr; mLife.reset(); }

private:
    template <class U>
    friend class Ref;
    template <class U, class V>
    friend Ref<U> RefCast(const Ref<V>&);
    T* mPtr = nullptr;
    std::shared_ptr<const LifeToken> mLife;
};

// Checked downcast: none when the target is gone or is not a U.
template <class U, class V>
Ref<U> RefCast(const Ref<V>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
