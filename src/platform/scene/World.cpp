/*
 * Runs the game frame by frame and owns its objects. A frame advances the clocks, runs the fixed
 * steps, starts and updates the behaviours, and carries out removals near its end. Destroy
 * therefore only queues a request; ApplyRemovals later drains the queues through
 * RemoveComponentNow and RemoveNow, which run the hooks and take the objects apart. A registered
 * behaviour waits in m_pendingStart until RunStarts finds it active and enabled, and
 * SetOnHookLists then puts it on the lists that the frame walks.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

// The later members are built from m_options, m_time and m_settings, so those must stay declared
// before them in the class. The scene manager receives the world before the object and hook lists
// are constructed, so its constructor must not use them.
World::World(ProjectSettings settings, WorldOptions options)
    : m_settings(std::move(settings)),
      m_options(std::move(options)),
      m_random(m_options.seed),
      m_scheduler(m_time),
      m_scenes(*this, m_settings) {}

World::~World() {
    DestroyAllNow();
    // Subsystems go after the objects that registered with them, newest first.
    while (!m_systems.empty())
        m_systems.pop_back();
}

void World::RunFrame(float realDeltaTime) {
    SKY_ASSERT(!m_inFrame, "RunFrame called from inside a frame");
    m_inFrame = true;
    m_time.unscaledDeltaTime = realDeltaTime;
    m_time.unscaledTime += realDeltaTime;
    // The clamp comes before the scale: after a long stall game time moves by at most
    // kMaximumDeltaTime * timeScale, while unscaledTime takes the full duration. At time scale 0
    // no fixed step runs, but Update still does.
    m_time.deltaTime = std::min(realDeltaTime, Time::kMaximumDeltaTime) * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;

    // 1. Input.
    ForEachSystem([&](Subsystem& system) { system.BeginFrame(realDeltaTime); });

    // 2. Fixed steps: behaviours, animators in physics mode, physics and its contact hooks.
    RunFixedSteps();

    // 3. First-frame calls, then updates.
    RunStarts();
    // A behaviour that RunStarts has just put on this list gets its first Update in the same frame
    // as its Start.
    m_updaters.ForEach([](Behaviour& b) { b.Update(); });

    // 4. Delayed calls and timed sequences that are due.
    m_scheduler.RunDue();

    // 5. Navigation agents, then animators.
    ForEachSystem([&](Subsystem& system) { system.Simulate(m_time.deltaTime); });
    // A second pass instead of one combined loop, so Animate sees what Simulate did in systems
    // further down the list too.
    ForEachSystem([&](Subsystem& system) { system.Animate(m_time.deltaTime); });

    // 6. After-update calls (cameras).
    m_lateUpdaters.ForEach([](Behaviour& b) { b.LateUpdate(); });

    // 7. Removals, then a requested scene change (every hook walk of the frame is over).
    ApplyRemovals();
    m_scenes.ApplyPendingLoad();

    // 8. Drawing and sound.
    ForEachSystem([&](Subsystem& system) { system.Present(); });
    m_inFrame = false;
}

void World::RunFixedSteps() {
    constexpr double kStep = Time::kFixedDeltaTime;
    m_fixedAccumulator += m_time.deltaTime;
    // The tolerance keeps frames of exactly n steps (0.02, 0.04 s) from losing a step to rounding.
    while (m_fixedAccumulator >= kStep - 1e-7) {
        // Because of the tolerance this can go below zero, by about 1e-7 at most; the next frame's
        // time makes up for it.
        m_fixedAccumulator -= kStep;
        m_time.inFixedStep = true;
        m_time.fixedTime += kStep;
        ++m_time.fixedStepCount;
        m_fixedUpdaters.ForEach([](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([&](Subsystem& system) { system.FixedAnimate(Time::kFixedDeltaTime); });
        // Physics comes last in the step, so what FixedUpdate and FixedAnimate changed is in place
        // when it runs.
        ForEachSystem([&](Subsystem& system) { system.FixedSimulate(Time::kFixedDeltaTime); });
        m_time.inFixedStep = false;
    }
}

void World::RunStarts() {
    // The batch is swapped out because a Start may create behaviours: they land in m_pendingStart,
    // leave this walk undisturbed and get their own Start next frame at the earliest.
    m_startingNow.swap(m_pendingStart);
    for (const Ref<Behaviour>& ref : m_startingNow) {
        Behaviour* b = ref.Get();
        if (!b || b->m_started)
            continue;
        if (!b->IsActiveAndEnabled()) {
            // Queued again each frame, so Start runs in the first frame that finds the behaviour
            // active and enabled.
            m_pendingStart.push_back(ref);
            continue;
        }
        // Set before the refresh, which tests m_started and would otherwise leave the behaviour
        // off the lists.
        b->m_started = true;
        RefreshHookLists(*b);
        b->Start();
    }
    m_startingNow.clear();
}

template <typename Call>
void World::ForEachSystem(Call call) {
    // By index over the systems there were when the pass began: a hook may create a system on first use
    // (a hit that plays the world's first sound), which grows the list; the new one joins from the next pass.
    const size_t count = m_systems.size();
    for (size_t i = 0; i < count; ++i)
        call(*m_systems[i]);
}

void World::NotifyApplicationQuit() {
    // Once per run, so it walks every behaviour instead of keeping a list of its own.
    const size_t count = m_behaviours.size();
    // Slots of behaviours unregistered since the last compaction are null, and those registered by
    // a quit hook lie beyond the count.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->m_started && b->IsActiveAndEnabled())
            b->OnApplicationQuit();
    }
}

GameObject& World::NewObject(std::string name, Transform* parent, bool dormant) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    // The slot the object is about to take; RemoveNow finds it again through this index.
    ref.m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    Transform& transform = ref.GetTransform();
    if (parent) {
        transform.m_parent = parent;
        parent->m_children.push_back(&transform);
        transform.MarkDirty();
    } else {
        m_roots.push_back(&ref);
    }
    const bool parentLive = !parent || parent->GetGameObject().m_live;
    // Under a parent that is not live the new object stays dormant too, even when it was not asked
    // for, and waits for Awaken to reach it with the rest of the tree.
    if (!dormant && parentLive) {
        ref.m_live = true;
        ref.UpdateActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
    }
    return ref;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

GameObject& World::CreateDormantObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

// The whole tree is marked live before the first hook runs, so an object that a hook creates under
// any part of it finds a live parent and becomes active at once.
void World::Awaken(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        object->m_live = true;
        for (Transform* child : object->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
    }
    const Transform* parent = root.GetTransform().Parent();
    root.m_activeInHierarchy = false;
    root.UpdateActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void World::Destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // Due in scaled game time: requested at 10 s with a delay of 2.5, it goes in the first
        // sweep at 12.5 s or later, and it waits while the time scale is 0. The request flag stays
        // clear, so an immediate Destroy can still come first.
        m_delayedRemovals.push_back({m_time.time + delay, Ref<GameObject>(object), nullptr});
        return;
    }
    if (object.m_destroyRequested)
        return;
    // The flag keeps an object requested twice in one frame from being queued twice.
    object.m_destroyRequested = true;
    m_objectRemovals.emplace_back(object);
}

void World::Destroy(Component& component, float delay) {
    if (&component == &component.GetTransform()) {
        Log::Error(Concat("scene: Destroy: the transform of ", component.GetGameObject().Name(),
                          " cannot be removed; remove the object instead"));
        return;
    }
    if (delay > 0.0f) {
        m_delayedRemovals.push_back({m_time.time + delay, nullptr, Ref<Component>(component)});
        return;
    }
    if (component.m_destroyRequested)
        return;
    component.m_destroyRequested = true;
    m_componentRemovals.emplace_back(component);
}

void World::ApplyRemovals() {
    for (auto it = m_delayedRemovals.begin(); it != m_delayedRemovals.end();) {
        if (it->due > m_time.time) {
            ++it;
            continue;
        }
        // Without a delay Destroy adds to the other two queues, never to m_delayedRemovals, so the
        // iterator stays valid and the loop below handles the request in this sweep.
        if (GameObject* object = it->object.Get())
            Destroy(*object);
        if (Component* component = it->component.Get())
            Destroy(*component);
        it = m_delayedRemovals.erase(it);
    }
    // Hooks of removed components may request further removals; they happen in this same sweep.
    while (!m_componentRemovals.empty() || !m_objectRemovals.empty()) {
        std::vector<Ref<Component>> components;
        // Hooks may add requests while this batch is walked, so the member list is emptied first
        // and filled afresh for the next round.
        components.swap(m_componentRemovals);
        for (const Ref<Component>& ref : components) {
            if (Component* c = ref.Get())
                RemoveComponentNow(*c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_objectRemovals);
        for (const Ref<GameObject>& ref : objects) {
            // An object removed as the child of an earlier entry is already gone here.
            if (GameObject* object = ref.Get())
                RemoveNow(*object);
        }
    }
    if (m_behavioursHaveGaps) {
        // Compaction keeps creation order but shifts entries, so each index is written again: of
        // [A, null, C], C moves from 2 to 1. UnregisterBehaviour relies on that index.
        std::erase(m_behaviours, nullptr);
        for (size_t i = 0; i < m_behaviours.size(); ++i)
            m_behaviours[i]->m_updateIndex = i;
        m_behavioursHaveGaps = false;
    }
}

void World::RemoveComponentNow(Component& component) {
    GameObject& object = component.GetGameObject();
    object.DisableComponent(component);
    if (component.m_awoken)
        component.OnDestroy();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        m_scheduler.CancelInvoke(*behaviour);
        if (component.m_awoken)
            UnregisterBehaviour(*behaviour);
    }
    // Has to come before the erase, since Type() needs the component to be alive.
    if (component.Type().Overrides(kContactHooks))
        --object.m_contactListeners;
    auto& list = object.m_components;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    SKY_ASSERT(found != list.end(), "a component being removed is on its object's list");
    list.erase(found);
}

// Works depth first, the last child first. Each nested call takes the child off this transform's
// list, which is what ends the loop.
void World::RemoveNow(GameObject& object) {
    Transform& transform = object.GetTransform();
    while (!transform.Children().empty())
        RemoveNow(transform.Children().back()->GetGameObject());
    if (object.m_activeInHierarchy) {
        object.m_activeInHierarchy = false;
        object.RunDisableHooks();
    }
    // The test compares before it decrements: with three components the body sees 2, then 1, and
    // slot 0 is left out. Later components thus get OnDestroy before earlier ones.
    for (size_t i = object.m_components.size(); i-- > 1;) {
        Component& c = *object.m_components[i];
        if (c.m_awoken)
            c.OnDestroy();
        if (auto* behaviour = dynamic_cast<Behaviour*>(&c)) {
            m_scheduler.CancelInvoke(*behaviour);
            if (c.m_awoken)
                UnregisterBehaviour(*behaviour);
        }
    }
    if (Transform* parent = transform.Parent()) {
        std::erase(parent->m_children, &transform);
    } else {
        RemoveRoot(object);
    }
    // Swap-remove keeps removal O(1); object order in m_objects is not meaningful.
    const size_t index = object.m_worldIndex;
    // The index is read after the hooks and child removals, which may have moved this object.
    // Removing slot 1 of five puts the object from slot 4 there and updates its index.
    std::swap(m_objects[index], m_objects.back());
    m_objects[index]->m_worldIndex = index;
    m_objects.pop_back();
}

void World::DestroyComponentNamed(GameObject& object, std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type)
        return;
    if (Component* component = object.GetComponent(*type))
        Destroy(*component);
}

void World::DestroyAllNow() {
    // Also takes roots that the hooks create meanwhile, so hooks must not keep creating new ones.
    while (!m_roots.empty())
        RemoveNow(*m_roots.back());
    m_objectRemovals.clear();
    m_componentRemovals.clear();
    m_delayedRemovals.clear();
    m_pendingStart.clear();
    m_scheduler.Clear();
    m_behaviours.clear();
    m_behavioursHaveGaps = false;
    m_fixedUpdaters.Clear();
    m_updaters.Clear();
    m_lateUpdaters.Clear();
}

// With several matches the result can change after a removal, because RemoveNow moves the last
// object into the freed slot.
GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : m_objects) {
        if (object->ActiveInHierarchy() && object->CompareTag(tag))
            return object.get();
    }
    return nullptr;
}

// Appends to out without clearing it.
void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& object : m_objects) {
        if (object->ActiveInHierarchy() && object->CompareTag(tag))
            out.push_back(object.get());
    }
}

// For "City/Bus01" the root name is "City" and the rest is looked up below it. Roots sharing a
// name are tried in turn until one has the rest of the path.
GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : m_roots) {
        if (root->Name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1)))
            return &found->GetGameObject();
    }
    return nullptr;
}

Component* World::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    for (const auto& object : m_objects) {
        if (!includeInactive && !object->ActiveInHierarchy())
            continue;
        if (Component* c = object->GetComponent(type))
            return c;
    }
    return nullptr;
}

void World::NotifySceneLoaded() {
    ForEachSystem([&](Subsystem& system) { system.SceneLoaded(); });
}

void World::RegisterBehaviour(Behaviour& behaviour) {
    // The order number stays with the behaviour and is its key in the hook lists, unlike
    // m_updateIndex, which compaction changes.
    behaviour.m_order = m_nextBehaviourOrder++;
    behaviour.m_updateIndex = m_behaviours.size();
    m_behaviours.push_back(&behaviour);
    m_pendingStart.emplace_back(behaviour);
}

void World::UnregisterBehaviour(Behaviour& behaviour) {
    SetOnHookLists(behaviour, false);
    if (behaviour.m_updateIndex < m_behaviours.size() &&
        m_behaviours[behaviour.m_updateIndex] == &behaviour) {
        // Cleared instead of erased, so the indices of the others hold until ApplyRemovals
        // compacts the list.
        m_behaviours[behaviour.m_updateIndex] = nullptr;
        m_behavioursHaveGaps = true;
    }
}

void World::RefreshHookLists(Behaviour& behaviour) {
    SetOnHookLists(behaviour, behaviour.m_started && behaviour.m_enabledHookCalled);
}

void World::SetOnHookLists(Behaviour& behaviour, bool on) {
    // Makes repeated calls harmless: a behaviour is added once and removed once.
    if (behaviour.m_onHookLists == on)
        return;
    behaviour.m_onHookLists = on;
    const TypeInfo& type = behaviour.Type();
    const std::pair<uint32_t, HookList*> lists[] = {
        {kFixedUpdateHook, &m_fixedUpdaters}, {kUpdateHook, &m_updaters}, {kLateUpdateHook, &m_lateUpdaters}};
    for (const auto& [hook, list] : lists) {
        if (!type.Overrides(hook))
            continue;
        if (on) {
            list->Add(behaviour, behaviour.m_order);
        } else {
            list->Remove(behaviour, behaviour.m_order);
        }
    }
}

void World::AddRoot(GameObject& object) {
    m_roots.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
    // The short path serves DestroyAllNow, which removes from the back; other roots are erased in
    // place, keeping the order of the rest.
    if (!m_roots.empty() && m_roots.back() == &object) {
        m_roots.pop_back();
        return;
    }
    std::erase(m_roots, &object);
}

}  // namespace sky
