/*
 * Builds an object with its Transform, attaches further components and guards changes of layer and
 * activation. Objects and components draw their ids from the world's one counter, and the world is
 * told of each later component and each real change of the active flag.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), mWorld(&world) {
    mInstanceId = world.NextInstanceId();
    // The Transform skips AttachComponent, so it becomes the first entry of mComponents without an
    // OnComponentAttached call.
    auto t = std::make_unique<Transform>();
    t->mGameObject = this;
    t->mType = TypeRegistry::Instance().Find(std::type_index(typeid(Transform)));
    t->mInstanceId = world.NextInstanceId();
    mTransform = t.get();
    mComponents.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        mWorld->log().Error("object '" + name + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    mLayer = layer;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    mWorld->ActivationChanged(*this, active);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto* type = TypeRegistry::Instance().Find(typeName);
    if (!type) {
        mWorld->log().Error("object '" + name + "': unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    if (type->name == "Transform") {
        mWorld->log().Error("object '" + name + "': an object has exactly one Transform");
        return nullptr;
    }
    return AttachComponent(type->create(), type);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const ComponentTypeInfo* type) {
    // Owner, type and id must be set before OnComponentAttached, because Awake may run at once and
    // use them. The type may be null for an unregistered class.
    c->mGameObject = this;
    c->mType = type;
    c->mInstanceId = mWorld->NextInstanceId();
    Component* raw = c.get();
    mComponents.push_back(std::move(c));
    mWorld->OnComponentAttached(*raw);
    return raw;
}

Transform* TransformOf(GameObject* go) { return go ? &go->transform() : nullptr; }

}  // namespace engine
