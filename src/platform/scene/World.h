#pragma once
// The running game: every scene object, the clocks, the random engine, the delayed calls and timed
// sequences, the scene manager and the engine subsystems. RunFrame is the frame loop, phase by phase.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/HookList.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Subsystem.h"
#include "platform/scene/Time.h"

namespace sky {

struct WorldOptions {
    uint64_t seed = 1;      ///< seeds the world's random engine
    bool headless = false;  ///< no window, GL context or audio device
    std::string dataDir;    ///< where the preference store, caches and logs live
};

class World {
public:
    World(ProjectSettings settings, WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// One frame of the given real duration (see Component.h for the order of its phases).
    void RunFrame(float realDeltaTime);
    /// True while RunFrame runs (hooks, the physics step, removals, drawing): objects may not be replaced now.
    bool InFrame() const { return m_inFrame; }

    // Objects.
    /// A new active object (at the root, or under parent).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new object whose hooks wait until Awaken is called on its root (loaders build whole trees first).
    GameObject& CreateDormantObject(std::string name, Transform* parent = nullptr);
    /// Brings a dormant tree to life: Awake and OnEnable of every active object in it, parents first.
    void Awaken(GameObject& root);
    /// Removes the object (and its children) at the end of this frame, or `delay` seconds of game time later.
    void Destroy(GameObject& object, float delay = 0.0f);
    /// Removes one component at the end of this frame, or after `delay`.
    void Destroy(Component& component, float delay = 0.0f);
    /// Removes the object's component of the named type at the end of this frame, when that type is registered
    /// and the object has one: for code that must not depend on the component's own header.
    void DestroyComponentNamed(GameObject& object, std::string_view typeName);
    /// Removes every object now, running their disable and destroy hooks (scene change, shutdown).
    void DestroyAllNow();

    const std::vector<GameObject*>& Roots() const { return m_roots; }
    size_t ObjectCount() const { return m_objects.size(); }
    /// The first active object with the tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// An object by path from a root ("City/Bus01"), active or not, or null.
    GameObject* Find(std::string_view path) const;
    /// The first component of the type on an active object, or null.
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return static_cast<T*>(FindObjectOfType(T::StaticType(), includeInactive));
    }
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& object : m_objects) {
            if (includeInactive || object->ActiveInHierarchy())
                object->GetComponents(out);
        }
    }

    // Subsystems.
    /// The world's instance of a subsystem, created on first use (T's constructor takes World&).
    template <typename T>
    T& System() {
        auto it = m_systemIndex.find(std::type_index(typeid(T)));
        if (it != m_systemIndex.end())
            return static_cast<T&>(*it->second);
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        m_systemIndex.emplace(std::type_index(typeid(T)), system.get());
        m_systems.push_back(std::move(system));
        return ref;
    }
    /// The subsystem if it exists already, else null.
    template <typename T>
    T* FindSystem() const {
        auto it = m_systemIndex.find(std::type_index(typeid(T)));
        return it == m_systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Clocks and services.
    const Time& GetTime() const { return m_time; }
    void SetTimeScale(float scale) { m_time.timeScale = scale < 0.0f ? 0.0f : scale; }
    Random& GetRandom() { return m_random; }
    Scheduler& GetScheduler() { return m_scheduler; }
    SceneManager& Scenes() { return m_scenes; }
    const SceneManager& Scenes() const { return m_scenes; }
    const ProjectSettings& Settings() const { return m_settings; }
    const WorldOptions& Options() const { return m_options; }

    /// Asks the application to end after this frame (the frame loop reads QuitRequested).
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    /// Runs OnApplicationQuit on every active behaviour (the application calls it once, before shutdown).
    void NotifyApplicationQuit();

    /// Tells every subsystem that a scene's objects have been built and awoken (the scene manager calls it).
    void NotifySceneLoaded();

    // Called by GameObject and Component.
    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    /// Puts the behaviour on the frame hook lists of its class, or takes it off, as it starts or stops taking
    /// part (started, and OnEnable run without OnDisable since).
    void RefreshHookLists(Behaviour& behaviour);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    /// Visits each watched transform that moved (or whose object changed layer) since the last call, once
    /// each, and empties the list (see Transform::Watch). Transforms that move during the visit are visited too.
    template <typename Visit>
    void TakeMovedTransforms(Visit visit) {
        for (size_t i = 0; i < m_movedTransforms.size(); ++i) {
            Transform* transform = m_movedTransforms[i];
            transform->m_movedQueued = false;
            visit(*transform);
        }
        m_movedTransforms.clear();
    }

private:
    friend class Transform;

    void RunFixedSteps();
    void RunStarts();
    void SetOnHookLists(Behaviour& behaviour, bool on);
    /// Calls `call` on every subsystem; safe while a call creates a subsystem.
    template <typename Call>
    void ForEachSystem(Call call);
    void ApplyRemovals();
    void RemoveNow(GameObject& object);
    void RemoveComponentNow(Component& component);
    GameObject& NewObject(std::string name, Transform* parent, bool dormant);

    ProjectSettings m_settings;
    WorldOptions m_options;
    Time m_time;
    Random m_random;
    Scheduler m_scheduler;
    SceneManager m_scenes;
    double m_fixedAccumulator = 0.0;
    bool m_inFrame = false;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Transform*> m_movedTransforms;  ///< watched transforms changed since the last take
    std::vector<Behaviour*> m_behaviours;  ///< in creation order; removed entries are null until compacted
    uint64_t m_nextBehaviourOrder = 1;
    HookList m_fixedUpdaters;
    HookList m_updaters;
    HookList m_lateUpdaters;
    std::vector<Ref<Behaviour>> m_pendingStart;
    std::vector<Ref<Behaviour>> m_startingNow;  ///< reused each frame
    bool m_behavioursHaveGaps = false;
    bool m_quitRequested = false;

    struct PendingRemoval {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<PendingRemoval> m_delayedRemovals;
    std::vector<Ref<GameObject>> m_objectRemovals;
    std::vector<Ref<Component>> m_componentRemovals;

    std::vector<std::unique_ptr<Subsystem>> m_systems;
    std::unordered_map<std::type_index, Subsystem*> m_systemIndex;
};

}  // namespace sky
