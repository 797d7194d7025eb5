#include "player/MyThirdPersonCharacter.h"

#include <cmath>

#include "combat/MeleeWeaponHandler.h"
#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "player/MyThirdPersonUserControl.h"

namespace skyline {

namespace {
const int kForward = sky::Animator::StringToHash("Forward");
const int kTurn = sky::Animator::StringToHash("Turn");
const int kCrouch = sky::Animator::StringToHash("Crouch");
const int kOnGround = sky::Animator::StringToHash("OnGround");
const int kJump = sky::Animator::StringToHash("Jump");
const int kJumpLeg = sky::Animator::StringToHash("JumpLeg");
const int kDie = sky::Animator::StringToHash("die");
const int kGroundedState = sky::Animator::StringToHash("Grounded");

constexpr float kDampTime = 0.1f;       ///< damping of "Forward" and "Turn", s
constexpr float kGroundRayLift = 0.1f;  ///< the ground ray starts this far above the feet, m
constexpr float kTakeOffRay = 0.1f;     ///< ground-ray length right after a jump, m
constexpr float kRisingRay = 0.01f;     ///< ground-ray length while rising, m
constexpr float kDeathFailDelay = 1.0f;  ///< seconds from the death to the failed level
}  // namespace

void MyThirdPersonCharacter::Describe(sky::TypeBuilder<MyThirdPersonCharacter>& t) {
    using C = MyThirdPersonCharacter;
    t.Field("m_MovingTurnSpeed", &C::m_MovingTurnSpeed);
    t.Field("m_StationaryTurnSpeed", &C::m_StationaryTurnSpeed);
    t.Field("m_JumpPower", &C::m_JumpPower);
    t.Field("m_GravityMultiplier", &C::m_GravityMultiplier);
    t.Field("m_RunCycleLegOffset", &C::m_RunCycleLegOffset);
    t.Field("m_MoveSpeedMultiplier", &C::m_MoveSpeedMultiplier);
    t.Field("m_AnimSpeedMultiplier", &C::m_AnimSpeedMultiplier);
    t.Field(
        "m_GroundCheckDistance", &C::m_GroundCheckDistance, [](float d) { return d >= 0.0f; },
        "a ground-ray length of 0 m or more");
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
    m_CapsuleHeight = m_Capsule->Height();
    m_CapsuleCenter = m_Capsule->Center();
    m_Rigidbody->SetFreezeRotation(true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_physics = &GetWorld().System<sky::PhysicsWorld>();
}

void MyThirdPersonCharacter::Move(sky::Vector3 move, bool crouch, bool jump) {
    if (!m_physics)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    Steer(move, dt);
    if (m_IsGrounded) {
        if (jump && !crouch && m_Animator->GetCurrentAnimatorStateInfo(0).IsName(kGroundedState))
            Jump();
    } else {
        Fall();
    }
    Crouch(crouch);
    Animate(move, dt);
}

void MyThirdPersonCharacter::Steer(sky::Vector3& move, float dt) {
    if (move.SqrMagnitude() > 1.0f)
        move = move.Normalized();
    sky::Transform& body = GetTransform();
    sky::Vector3 local = body.InverseTransformDirection(move);
    CheckGroundStatus();
    local = sky::Vector3::ProjectOnPlane(local, m_GroundNormal);
    m_TurnAmount = std::atan2(local.x, local.z);
    m_ForwardAmount = local.z;
    const float turnRate = sky::Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    body.Rotate(sky::Vector3(0.0f, m_TurnAmount * turnRate * dt, 0.0f), sky::Space::Self);
    move = local;
}

void MyThirdPersonCharacter::CheckGroundStatus() {
    sky::RaycastHit hit;
    const sky::Vector3 origin = GetTransform().Position() + sky::Vector3::Up() * kGroundRayLift;
    m_IsGrounded = m_physics->Raycast(origin, sky::Vector3::Down(), hit, m_GroundCheckDistance, GroundLayer);
    m_GroundNormal = m_IsGrounded ? hit.normal : sky::Vector3::Up();
    // Airborne, root motion is off whatever the animator plays.
    m_Animator->SetApplyRootMotion(m_IsGrounded);
}

void MyThirdPersonCharacter::Jump() {
    const sky::Vector3 velocity = m_Rigidbody->Velocity();
    m_Rigidbody->SetVelocity({velocity.x, m_JumpPower, velocity.z});
    m_IsGrounded = false;
    m_Animator->SetApplyRootMotion(false);
    m_GroundCheckDistance = kTakeOffRay;
}

void MyThirdPersonCharacter::Fall() {
    const sky::Vector3 gravity = m_physics->Gravity();
    m_Rigidbody->AddForce((gravity * m_GravityMultiplier - gravity) * m_Rigidbody->Mass());
    m_GroundCheckDistance = m_Rigidbody->Velocity().y < 0.0f ? m_OrigGroundCheckDistance : kRisingRay;
}

void MyThirdPersonCharacter::Crouch(bool crouch) {
    if (m_IsGrounded && crouch) {
        ResizeCapsule(m_CapsuleHeight * k_Half, m_CapsuleCenter * k_Half);
        m_Crouching = true;
    } else if (HeadroomBlocked()) {
        m_Crouching = true;
    } else {
        ResizeCapsule(m_CapsuleHeight, m_CapsuleCenter);
        m_Crouching = false;
    }
}

bool MyThirdPersonCharacter::HeadroomBlocked() const {
    const float radius = m_Capsule->Radius() * k_Half;
    sky::RaycastHit hit;
    return m_physics->SphereCast(m_Rigidbody->Position() + sky::Vector3::Up() * radius, radius,
                                 sky::Vector3::Up(), hit, m_CapsuleHeight - radius, HeadLayer,
                                 sky::QueryTriggers::Ignore);
}

void MyThirdPersonCharacter::ResizeCapsule(float height, const sky::Vector3& center) {
    if (m_Capsule->Height() != height)
        m_Capsule->SetHeight(height);
    if (m_Capsule->Center() != center)
        m_Capsule->SetCenter(center);
}

void MyThirdPersonCharacter::Animate(const sky::Vector3& move, float dt) {
    sky::Animator& animator = *m_Animator;
    animator.SetFloat(kForward, m_ForwardAmount, kDampTime, dt);
    animator.SetFloat(kTurn, m_TurnAmount, kDampTime, dt);
    animator.SetBool(kCrouch, m_Crouching);
    animator.SetBool(kOnGround, m_IsGrounded);
    if (m_IsGrounded) {
        const float cycle = sky::Mathf::Repeat(
            animator.GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1.0f);
        animator.SetFloat(kJumpLeg, (cycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount);
    } else {
        animator.SetFloat(kJump, m_Rigidbody->Velocity().y);
    }
    animator.SetSpeed(m_IsGrounded && move.Magnitude() > 0.0f ? m_AnimSpeedMultiplier : 1.0f);
}

bool MyThirdPersonCharacter::OnAnimatorMove() {
    if (!m_physics)
        return false;
    const float dt = GetWorld().GetTime().DeltaTime();
    if (m_IsGrounded && dt > 0.0f) {
        const sky::Vector3 velocity = m_Animator->DeltaPosition() * m_MoveSpeedMultiplier / dt;
        m_Rigidbody->SetVelocity({velocity.x, m_Rigidbody->Velocity().y, velocity.z});
    }
    return true;
}

void MyThirdPersonCharacter::OnDeath() {
    sky::Log::Info("player dead");
    if (m_Animator)
        m_Animator->SetTrigger(kDie);
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->OnFailAfter(kDeathFailDelay);
    } else {
        sky::Log::Warning(sky::Concat("MyThirdPersonCharacter on '", GetGameObject().Path(),
                                      "': the hero died but the scene has no GameManager to fail the level"));
    }
    sky::GameObject& object = GetGameObject();
    if (auto* input = object.GetComponent<MyThirdPersonUserControl>())
        GetWorld().Destroy(*input);
    GetWorld().Destroy(*this);
    if (auto* hammer = object.GetComponent<MeleeWeaponHandler>())
        GetWorld().Destroy(*hammer);
}

}  // namespace skyline
