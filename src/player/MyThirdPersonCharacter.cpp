/*
 * Drives the hero's body by running the shared WalkingBody steps on its own state. Start gathers
 * the components, Move runs the steps in a fixed order, and OnAnimatorMove hands over the motion
 * made on the ground. OnDeath ends control by removing the input, this component and the melee
 * handler.
 */
#include "player/MyThirdPersonCharacter.h"

#include "combat/MeleeWeaponHandler.h"
#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "player/WalkingBody.h"

namespace skyline {

namespace {
const int kTurn = sky::Animator::StringToHash("Turn");
const int kDie = sky::Animator::StringToHash("die");
constexpr float kDeathFailDelay = 1.0f;  ///< seconds from the death to the failed level
}  // namespace

void MyThirdPersonCharacter::Describe(sky::TypeBuilder<MyThirdPersonCharacter>& t) {
    using C = MyThirdPersonCharacter;
    WalkingBody::DescribeTuning(t);
    t.Field("HeadLayer", &C::HeadLayer);
    t.Field("GroundLayer", &C::GroundLayer);
    t.Field("m_IsGrounded", &C::m_IsGrounded);
    t.Field("m_Crouching", &C::m_Crouching);
    t.Operation("OnDeath", &C::OnDeath);
}

void MyThirdPersonCharacter::Start() {
    sky::GameObject& object = GetGameObject();
    m_Animator = object.GetComponent<sky::Animator>();
    m_Rigidbody = object.GetComponent<sky::Rigidbody>();
    m_Capsule = object.GetComponent<sky::CapsuleCollider>();
    if (!m_Animator || !m_Rigidbody || !m_Capsule) {
        sky::Log::Error(sky::Concat("MyThirdPersonCharacter on '", object.Path(),
                                    "': needs an Animator, a Rigidbody and a CapsuleCollider on the same "
                                    "object; the hero will not move"));
        return;
    }
    WalkingBody::Settle(*this);
    // Set only once the component check has passed, so a non-null pointer also vouches for the
    // animator, body and capsule; Move and OnAnimatorMove test nothing else.
    m_physics = &GetWorld().System<sky::PhysicsWorld>();
}

void MyThirdPersonCharacter::Move(sky::Vector3 move, bool crouch, bool jump) {
    if (!m_physics)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Grounding is refreshed first because the root-motion switch and the choice between take-off
    // and fall both read it.
    WalkingBody::CheckGround(*this, *m_physics);
    // Airborne, root motion is off whatever the animator plays.
    m_Animator->SetApplyRootMotion(m_IsGrounded);
    WalkingBody::Steer(*this, move, dt);
    if (m_IsGrounded) {
        WalkingBody::TakeOff(*this, crouch, jump);
    } else {
        WalkingBody::Fall(*this, *m_physics);
    }
    WalkingBody::Crouch(*this, *m_physics, crouch);
    WalkingBody::AnimateLocomotion(*this, move, dt);
    m_Animator->SetFloat(kTurn, m_TurnAmount, WalkingBody::kDampTime, dt);
}

bool MyThirdPersonCharacter::OnAnimatorMove() {
    if (!m_physics)
        return false;
    const float dt = GetWorld().GetTime().DeltaTime();
    // In the air or with a zero time step nothing is handed over, yet the result is still true;
    // false is kept for a hero whose Start failed.
    if (m_IsGrounded && dt > 0.0f)
        WalkingBody::HandOverGroundMotion(*this, dt);
    return true;
}

void MyThirdPersonCharacter::OnDeath() {
    sky::Log::Info("player dead");
    // Death can reach a hero whose Start found no animator, so it is tested here.
    if (m_Animator)
        m_Animator->SetTrigger(kDie);
    if (GameManager* manager = GameManager::instance.Get()) {
        // This component is destroyed below, so the one-second wait is left to the manager.
        manager->OnFailAfter(kDeathFailDelay);
    } else {
        sky::Log::Warning(sky::Concat("MyThirdPersonCharacter on '", GetGameObject().Path(),
                                      "': the hero died but the scene has no GameManager to fail the level"));
    }
    sky::GameObject& object = GetGameObject();
    // The input component is picked by a string, so the compiler will not catch a rename here.
    GetWorld().DestroyComponentNamed(object, "MyThirdPersonUserControl");
    GetWorld().Destroy(*this);
    if (auto* hammer = object.GetComponent<MeleeWeaponHandler>())
        GetWorld().Destroy(*hammer);
}

}  // namespace skyline
