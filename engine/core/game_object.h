#pragma once
// GameObject: a named node of the scene with a Transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *mWorld; }
    Transform& transform() const { return *mTransform; }

    int layer() const { return mLayer; }
    void SetLayer(int layer);  // 0..31
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    // Runs Awake (first time), OnEnable/OnDisable and Start scheduling down the hierarchy.
    void SetActive(bool active);

    // Adds a registered component type. Awake runs at once when the object is active (and not in
    // the middle of loading a file, where Awake waits for every object to exist).
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::string_view typeName);  // null (and an error line) when unknown

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }
    bool IsDestroyPending() const { return mDestroyPending; }

private:
    friend class World;
    friend class SceneLoader;
    friend void SceneLoaderRecomputeLoaded(GameObject&, bool);
    Component* AttachComponent(std::unique_ptr<Component> c, const ComponentTypeInfo* type);
    World* mWorld;
    Transform* mTransform = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyPending = false;
    bool mKeepAcrossScenes = false;
};

// ---- template definitions ---------------------------------------------------------------------

template <class T>
T* GameObject::AddComponent() {
    auto* type = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
    return static_cast<T*>(AttachComponent(std::unique_ptr<Component>(new T()), type));
}

// The registered type of a final component class, or null. A component is a T exactly when it
// carries that type, which is far cheaper to ask than dynamic_cast: most searches miss, and a
// miss walks the class hierarchy comparing type names.
template <class T>
const ComponentTypeInfo* ExactType() {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        static const ComponentTypeInfo* const type = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
        return type;
    } else {
        return nullptr;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    if (const ComponentTypeInfo* type = ExactType<T>()) {
        for (auto& c : mComponents)
            if (c->mType == type) return static_cast<T*>(c.get());
        return nullptr;
    }
    for (auto& c : mComponents)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (const ComponentTypeInfo* type = ExactType<T>()) {
        for (auto& c : mComponents)
            if (c->mType == type) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    for (auto& c : mComponents)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : mTransform->children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !mActiveInHierarchy) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : mTransform->children())
        for (auto* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = mTransform; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}

template <class T>
T* FindComponentForRef(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v, WriteContext& ctx) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return ReferenceString(v.get(), ctx);
    else return ReferenceString(&v->gameObject(), ctx);
}

}  // namespace engine
