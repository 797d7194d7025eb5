/*
 * Links components to their object, world and scheduler. Lookups and messages go through the
 * owning object, while delayed calls and sequences are handed to the world's scheduler under this
 * behaviour. SetEnabled keeps OnEnable and OnDisable in pairs by means of m_enabledHookCalled.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

TypeInfo& Component::StaticType() {
    static TypeInfo info("Component", nullptr, nullptr);
    return info;
}

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

World& Component::GetWorld() const {
    return m_gameObject->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return m_gameObject->ActiveInHierarchy() && IsEnabledSelf();
}

void Component::SendMessage(std::string_view operation, const OperationArgument& argument) const {
    m_gameObject->SendMessage(operation, argument);
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // On an inactive object or before Awake only the switch is recorded; no hook runs here.
    if (!GetGameObject().ActiveInHierarchy() || !m_awoken)
        return;
    if (enabled) {
        // Set before the hook runs, so an OnEnable that disables its own behaviour still gets the
        // matching OnDisable.
        m_enabledHookCalled = true;
        GetWorld().RefreshHookLists(*this);
        OnEnable();
    } else if (m_enabledHookCalled) {
        m_enabledHookCalled = false;
        GetWorld().RefreshHookLists(*this);
        OnDisable();
    }
}

void Behaviour::Invoke(std::string_view operation, float seconds, const OperationArgument& argument) {
    const OperationInfo* op = Type().FindOperation(operation);
    if (!op) {
        Log::Error(Concat("scene: Invoke: ", Type().Name(), " has no operation '", operation, "'"));
        return;
    }
    World& world = GetWorld();
    // A negative delay counts as none: at time 10, a delay of -2 is due at 10, not at 8.
    world.GetScheduler().Invoke(*this, *op, argument, world.GetTime().time + std::max(0.0f, seconds));
}

void Behaviour::CancelInvoke() {
    GetWorld().GetScheduler().CancelInvoke(*this);
}

void Behaviour::CancelInvoke(std::string_view operation) {
    GetWorld().GetScheduler().CancelInvoke(*this, operation);
}

bool Behaviour::IsInvoking(std::string_view operation) const {
    return GetWorld().GetScheduler().IsInvoking(*this, operation);
}

CoroutineId Behaviour::StartCoroutine(Coroutine coroutine) {
    // Only the object's activity is checked, not the behaviour's own switch. On refusal the
    // by-value argument destroys the suspended body, none of which has run.
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Error(Concat("scene: StartCoroutine: ", GetGameObject().Name(), " (", Type().Name(),
                          ") is inactive; the sequence does not start"));
        return 0;
    }
    return GetWorld().GetScheduler().Start(*this, std::move(coroutine));
}

void Behaviour::StopCoroutine(CoroutineId id) {
    GetWorld().GetScheduler().Stop(id);
}

void Behaviour::StopAllCoroutines() {
    GetWorld().GetScheduler().StopAll(*this);
}

}  // namespace sky
