/*
 * Builds a scene object around its transform, answers component lookups and drives the component
 * lifecycle. Both a change of the active switch and a change above in the tree end in
 * UpdateActiveInHierarchy, which runs the hooks here and then recurses into the children.
 * EnableComponent and DisableComponent keep per-component flags, so Awake runs once and OnEnable
 * alternates with OnDisable, even when hooks re-enter this code.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace sky {

// The transform bypasses Attach, so its hooks wait until the object is activated.
GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = this;
    m_transform = transform.get();
    m_components.push_back(std::move(transform));
}

// Components go in reverse order of creation, the transform last.
GameObject::~GameObject() {
    // Popped one by one because std::vector's own destructor promises no such order.
    while (!m_components.empty())
        m_components.pop_back();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    const Transform* parent = m_transform->Parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    UpdateActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

std::string GameObject::Path() const {
    std::string path = m_name;
    // For Hand below Arm below Root, the string grows from "Hand" to "Arm/Hand" to
    // "Root/Arm/Hand".
    for (const Transform* t = m_transform->Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.Create();
    if (!component)
        return nullptr;
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->m_gameObject = this;
    if (component->Type().Overrides(kContactHooks))
        ++m_contactListeners;
    // Taken before the move empties the pointer; it stays valid if hooks add components and the
    // vector reallocates.
    Component& added = *component;
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy)
        EnableComponent(added);
}

// Returns the first match in order of attachment, derived types included; components awaiting
// destruction are passed over.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : m_components) {
        if (c->Type().IsA(type) && !c->m_destroyRequested)
            return c.get();
    }
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy)
        return nullptr;
    if (Component* own = GetComponent(type))
        return own;
    for (const Transform* child : m_transform->Children()) {
        if (Component* found = child->GetGameObject().GetComponentInChildren(type, includeInactive))
            return found;
    }
    return nullptr;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
    for (const Transform* t = m_transform; t; t = t->Parent()) {
        if (Component* found = t->GetGameObject().GetComponent(type))
            return found;
    }
    return nullptr;
}

void GameObject::SendMessage(std::string_view operation, const OperationArgument& argument) const {
    // By index: a receiver may add components.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (const OperationInfo* op = c.Type().FindOperation(operation))
            op->call(c, argument);
    }
}

// Stopping when the result is unchanged also spares the subtree: switching on a child under an
// inactive parent only records its own flag.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    if (!m_live)
        return;
    const bool active = parentActive && m_activeSelf;
    if (active == m_activeInHierarchy)
        return;
    m_activeInHierarchy = active;
    if (active) {
        RunEnableHooks();
    } else {
        RunDisableHooks();
    }
    // By index: a hook may reparent or create children.
    const auto& children = m_transform->Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->GetGameObject().UpdateActiveInHierarchy(active);
}

void GameObject::RunEnableHooks() {
    // The size is read anew each round, so components added by a hook are reached too, and the
    // loop ends once a hook deactivates the object.
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
        EnableComponent(*m_components[i]);
}

void GameObject::RunDisableHooks() {
    for (size_t i = 0; i < m_components.size(); ++i)
        DisableComponent(*m_components[i]);
}

void GameObject::EnableComponent(Component& component) {
    if (!component.m_awoken) {
        // Set before the call, so that Awake re-entering this method cannot run it twice.
        component.m_awoken = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component))
            m_world->RegisterBehaviour(*behaviour);
        component.Awake();
    }
    // Checked after Awake, which may have deactivated the object or disabled the component.
    if (m_activeInHierarchy && component.IsEnabledSelf() && !component.m_enabledHookCalled) {
        component.m_enabledHookCalled = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component))
            m_world->RefreshHookLists(*behaviour);
        component.OnEnable();
    }
}

void GameObject::DisableComponent(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (component.m_enabledHookCalled) {
        component.m_enabledHookCalled = false;
        if (behaviour)
            m_world->RefreshHookLists(*behaviour);
        component.OnDisable();
    }
    // Done even if OnEnable never ran, and after OnDisable so that coroutines started there stop
    // too.
    if (behaviour)
        behaviour->StopAllCoroutines();
}

}  // namespace sky
