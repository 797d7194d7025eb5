#pragma once
// Components and behaviours, and the contract of their hooks.
//
// Frame order (World::RunFrame; docs/frame.md has the whole list):
//   1. input is polled; button edges are computed once
//   2. fixed steps (0.02 s each, as many as the scaled time holds): FixedUpdate of every enabled behaviour,
//      animators in physics mode, the physics step, then trigger and collision hooks (enter, stay, exit)
//   3. Start of behaviours created since the last frame, then Update of every enabled behaviour
//   4. delayed calls that are due, then timed sequences that are due
//   5. navigation agents, then animators in normal mode (root motion goes to OnAnimatorMove)
//   6. LateUpdate of every enabled behaviour (cameras)
//   7. removals requested this frame take effect; a requested scene change happens here
//   8. rendering and audio
// Creating an object (loading, instantiating, first activation) calls Awake and then OnEnable at once.
// Any hook may create objects, remove objects or components (effective at step 7) and request scene loads
// (effective at step 7 too, after every hook of the frame). Every hook runs on the main thread.
// Hooks run only while the behaviour is enabled and its object active in the hierarchy, except Awake
// (on creation) and OnDestroy (on removal).

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/Coroutine.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

class Collider;
class GameObject;
class Transform;
class World;
struct Collision;

class Component : public Object {
public:
    static TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    /// True while the component takes part in the frame: enabled and on an active object.
    bool IsActiveAndEnabled() const;
    /// The enabled switch of behaviours and colliders; plain components are always enabled.
    virtual bool IsEnabledSelf() const { return true; }

    template <typename T>
    T* GetComponent() const;

    /// Calls the named operation on every component of this object that has it; a missing receiver is fine.
    void SendMessage(std::string_view operation, const OperationArgument& argument = {}) const;

    // Lifecycle hooks.
    /// Once, when the object is first active (at load, instantiation or first activation).
    virtual void Awake() {}
    /// Each time the component starts taking part: after Awake, on SetEnabled(true), on activation.
    virtual void OnEnable() {}
    /// Each time it stops: on SetEnabled(false), on deactivation, and before OnDestroy.
    virtual void OnDisable() {}
    /// Once, when the component or its object is removed (step 7) or its scene is unloaded.
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* m_gameObject = nullptr;
    bool m_awoken = false;
    bool m_destroyRequested = false;
    bool m_enabledHookCalled = false;  ///< OnEnable ran and OnDisable has not yet
};

/// A component with an enabled switch and the frame hooks. Game components derive from it.
class Behaviour : public Component {
    SKY_COMPONENT(Behaviour, Component)

public:
    bool IsEnabledSelf() const override { return m_enabled; }
    bool IsEnabled() const { return m_enabled; }
    /// Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);

    // Frame hooks.
    /// Once, in the first frame the behaviour is enabled and active (step 3), before its first Update.
    virtual void Start() {}
    /// Every frame (step 3), with the frame's scaled DeltaTime.
    virtual void Update() {}
    /// Every fixed step (step 2), before the physics step, with DeltaTime 0.02 s.
    virtual void FixedUpdate() {}
    /// Every frame after navigation and animation (step 6): cameras follow what moved.
    virtual void LateUpdate() {}
    /// After the physics step in which a collider of this object first overlaps the trigger `other` (or
    /// this object's trigger is first overlapped by `other`).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// After every further physics step of that overlap.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    /// After the physics step in which the overlap ends (or either collider goes away).
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// After the physics step in which a collider of this object first touches a solid one.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// After every further physics step of that touch.
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    /// After the physics step in which the touch ends.
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    /// When an animator on this object has root motion to apply (step 5, or step 2 for animators in physics
    /// mode); return true to take it over (the animator then does not move the object itself).
    virtual bool OnAnimatorMove() { return false; }
    /// The application is about to end (World::Quit, or the window closed): the last moment to save.
    virtual void OnApplicationQuit() {}

    // Delayed calls of this component's named operations, in scaled game time.
    void Invoke(std::string_view operation, float seconds, const OperationArgument& argument = {});
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

    // Timed sequences: a member function returning Coroutine, resumed by the engine until it ends, this
    // object is deactivated or removed, or StopAllCoroutines is called.
    CoroutineId StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

private:
    friend class World;
    friend class Scheduler;
    bool m_enabled = true;
    bool m_started = false;
    bool m_onHookLists = false;        ///< on the world's lists of the frame hooks its class overrides
    size_t m_updateIndex = 0;          ///< place in the world's list of behaviours
    uint64_t m_order = 0;              ///< registration serial: the order hooks run in
    uint32_t m_runningCoroutines = 0;  ///< lets deactivation skip the scheduler when nothing runs
};

namespace detail {

// A class that does not override a hook names Behaviour's own member through &T::Hook.
template <typename T>
constexpr uint32_t HooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        using Plain = void (Behaviour::*)();
        using Trigger = void (Behaviour::*)(Collider&);
        using Contact = void (Behaviour::*)(const Collision&);
        uint32_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>)
            hooks |= kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>)
            hooks |= kFixedUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>)
            hooks |= kLateUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), Trigger> ||
                      !std::is_same_v<decltype(&T::OnCollisionEnter), Contact> ||
                      !std::is_same_v<decltype(&T::OnCollisionStay), Contact> ||
                      !std::is_same_v<decltype(&T::OnCollisionExit), Contact>) {
            hooks |= kContactHooks;
        }
        return hooks;
    }
}

}  // namespace detail

}  // namespace sky
