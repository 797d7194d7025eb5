#pragma once
// A scene object: name, tag, layer, active switch, a transform and components. Owned by its World.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace sky {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) {
        if (layer == m_layer)
            return;
        m_layer = layer;
        m_transform->NoteWatchedChange();
    }

    bool ActiveSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Activating runs Awake (first time) and OnEnable of the components of this object and of every
    /// descendant that becomes active; deactivating runs OnDisable and stops their timed sequences.
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }
    World& GetWorld() const { return *m_world; }
    /// "Parent/Child/This".
    std::string Path() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds a component created from its type (for content loading); null if the type is abstract.
    Component* AddComponent(const TypeInfo& type);

    Component* GetComponent(const TypeInfo& type) const;
    template <typename T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components) {
            if (c->Type().IsA(T::StaticType()))
                out.push_back(static_cast<T*>(c.get()));
        }
    }
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        GetComponents(out);
        for (Transform* child : m_transform->Children())
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
    }
    /// This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        return static_cast<T*>(GetComponentInParent(T::StaticType()));
    }
    Component* GetComponentInParent(const TypeInfo& type) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Calls the named operation on every component that has it; a missing receiver is no error.
    void SendMessage(std::string_view operation, const OperationArgument& argument = {}) const;

    bool IsDestroyRequested() const { return m_destroyRequested; }
    /// Whether a component here overrides a trigger or collision hook (the physics skips pairs nobody hears).
    bool HasContactListeners() const { return m_contactListeners > 0; }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void RunEnableHooks();
    void RunDisableHooks();
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  ///< becomes true when the world activates the new object
    bool m_destroyRequested = false;
    bool m_live = false;  ///< false while a loader is still building the tree (World::CreateDormantObject)
    size_t m_worldIndex = 0;
    int m_contactListeners = 0;  ///< components whose class overrides a contact hook
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;  ///< the transform first
};

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace sky
