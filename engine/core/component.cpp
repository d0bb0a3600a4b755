/*
 * Answers a component's questions from its game object, and passes enable changes and coroutine
 * starts on to the world. The owner pointer is null until GameObject attaches the component, so
 * none of this works in a component's constructor, TypeName aside.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return mGameObject->transform(); }
World& Component::world() const { return mGameObject->world(); }
const std::string& Component::name() const { return mGameObject->name; }
const std::string& Component::tag() const { return mGameObject->tag; }
std::string Component::TypeName() const { return mType ? mType->name : std::string("(unregistered)"); }

void Behaviour::SetEnabled(bool on) {
    if (mEnabled == on) return;
    mEnabled = on;
    world().BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return mEnabled && gameObject().activeInHierarchy(); }

SequenceHandle Behaviour::StartCoroutine(Task task, std::string name) {
    if (!gameObject().activeInHierarchy()) {
        world().log().Warning("StartCoroutine '" + name + "' on inactive object '" + gameObject().name + "' ignored");
        return {};
    }
    // The runner is a member of this behaviour, so the captured pointer lives as long as the
    // runner does.
    SequenceHandle h = mSequences.Start(std::move(task), std::move(name), [this](const std::string& n, std::exception_ptr e) {
        world().ReportSequenceError(*this, n, e);
    });
    // The world hears of the start only if the runner still has work after it.
    if (!mSequences.Idle()) world().SequencesStarted(*this);
    return h;
}

}  // namespace engine
