#pragma once
// The walking that both hero rigs share (ThirdPersonCharacter and MyThirdPersonCharacter): camera-relative
// steering, the ground ray, the take-off, the extra pull of a fall, the crouched capsule and its headroom,
// the animator's locomotion parameters and the hand-over of the clips' ground motion.
//
// Each step works on a body class that declares the locomotion fields under their content names
// (m_MovingTurnSpeed … m_Crouching, k_Half, m_Rigidbody, m_Animator, m_Capsule, GroundLayer, HeadLayer), so the
// two rigs keep their own fields, their own order and their own extras (modes, crawl, footsteps) while the
// rules they have in common are written once. The caller has checked that the cached components exist.

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline::WalkingBody {

namespace detail {
inline const int kForward = sky::Animator::StringToHash("Forward");
inline const int kCrouch = sky::Animator::StringToHash("Crouch");
inline const int kOnGround = sky::Animator::StringToHash("OnGround");
inline const int kJump = sky::Animator::StringToHash("Jump");
inline const int kJumpLeg = sky::Animator::StringToHash("JumpLeg");
inline const int kGroundedState = sky::Animator::StringToHash("Grounded");
}  // namespace detail

inline constexpr float kDampTime = 0.1f;       ///< damping of "Forward" and "Turn", s
inline constexpr float kGroundRayLift = 0.1f;  ///< the ground ray starts this far above the feet, m
inline constexpr float kTakeOffRay = 0.1f;     ///< ground-ray length right after a jump, m
inline constexpr float kRisingRay = 0.01f;     ///< ground-ray length while rising, m

/// The tuning fields both rigs read from content, in their shared order.
template <typename Body>
void DescribeTuning(sky::TypeBuilder<Body>& t) {
    t.Field("m_MovingTurnSpeed", &Body::m_MovingTurnSpeed);
    t.Field("m_StationaryTurnSpeed", &Body::m_StationaryTurnSpeed);
    t.Field("m_JumpPower", &Body::m_JumpPower);
    t.Field("m_GravityMultiplier", &Body::m_GravityMultiplier);
    t.Field("m_RunCycleLegOffset", &Body::m_RunCycleLegOffset);
    t.Field("m_MoveSpeedMultiplier", &Body::m_MoveSpeedMultiplier);
    t.Field("m_AnimSpeedMultiplier", &Body::m_AnimSpeedMultiplier);
    t.Field(
        "m_GroundCheckDistance", &Body::m_GroundCheckDistance, [](float d) { return d >= 0.0f; },
        "a ground-ray length of 0 m or more");
}

/// The first frame's caching: the standing capsule, rotation frozen, the scene's ground-ray length kept.
template <typename Body>
void Settle(Body& body) {
    body.m_CapsuleHeight = body.m_Capsule->Height();
    body.m_CapsuleCenter = body.m_Capsule->Center();
    body.m_Rigidbody->SetFreezeRotation(true);
    body.m_OrigGroundCheckDistance = body.m_GroundCheckDistance;
}

/// The ground ray from just above the feet: m_IsGrounded and m_GroundNormal (world up when airborne).
template <typename Body>
void CheckGround(Body& body, const sky::PhysicsWorld& physics) {
    sky::RaycastHit hit;
    const sky::Vector3 origin = body.GetTransform().Position() + sky::Vector3::Up() * kGroundRayLift;
    body.m_IsGrounded =
        physics.Raycast(origin, sky::Vector3::Down(), hit, body.m_GroundCheckDistance, body.GroundLayer);
    body.m_GroundNormal = body.m_IsGrounded ? hit.normal : sky::Vector3::Up();
}

/// Camera-relative steering, after the step's ground check: the move vector (at most 1 long) in the body's
/// frame on the ground plane becomes the turn (atan2 of its sideways and forward parts, radians) and the
/// forward amount; the body turns by the extra turn rate at once. `move` is left in the body's frame.
template <typename Body>
void Steer(Body& body, sky::Vector3& move, float dt) {
    if (move.SqrMagnitude() > 1.0f)
        move = move.Normalized();
    sky::Transform& transform = body.GetTransform();
    sky::Vector3 local = transform.InverseTransformDirection(move);
    local = sky::Vector3::ProjectOnPlane(local, body.m_GroundNormal);
    body.m_TurnAmount = std::atan2(local.x, local.z);
    body.m_ForwardAmount = local.z;
    const float turnRate =
        sky::Mathf::Lerp(body.m_StationaryTurnSpeed, body.m_MovingTurnSpeed, body.m_ForwardAmount);
    transform.Rotate(sky::Vector3(0.0f, body.m_TurnAmount * turnRate * dt, 0.0f), sky::Space::Self);
    move = local;
}

/// On the ground: a jump (not crouched, in the "Grounded" state) kicks the body up at m_JumpPower.
template <typename Body>
void TakeOff(Body& body, bool crouch, bool jump) {
    if (!jump || crouch || !body.m_Animator->GetCurrentAnimatorStateInfo(0).IsName(detail::kGroundedState))
        return;
    const sky::Vector3 velocity = body.m_Rigidbody->Velocity();
    body.m_Rigidbody->SetVelocity({velocity.x, body.m_JumpPower, velocity.z});
    body.m_IsGrounded = false;
    body.m_Animator->SetApplyRootMotion(false);
    body.m_GroundCheckDistance = kTakeOffRay;
}

/// In the air: the extra gravity, and the ground ray short while rising, the scene's length while falling.
template <typename Body>
void Fall(Body& body, const sky::PhysicsWorld& physics) {
    // Scaled by the mass so that the body falls at m_GravityMultiplier × world gravity whatever it weighs.
    const sky::Vector3 worldGravity = physics.Gravity();
    const sky::Vector3 extra = worldGravity * body.m_GravityMultiplier - worldGravity;
    if (extra != sky::Vector3::Zero())
        body.m_Rigidbody->AddForce(extra * body.m_Rigidbody->Mass());
    body.m_GroundCheckDistance =
        body.m_Rigidbody->Velocity().y < 0.0f ? body.m_OrigGroundCheckDistance : kRisingRay;
}

/// True when the sphere cast from the feet to the standing head height hits HeadLayer.
template <typename Body>
bool HeadroomBlocked(const Body& body, const sky::PhysicsWorld& physics) {
    const float radius = body.m_Capsule->Radius() * Body::k_Half;
    const sky::Vector3 origin = body.m_Rigidbody->Position() + sky::Vector3::Up() * radius;
    sky::RaycastHit hit;
    return physics.SphereCast(origin, radius, sky::Vector3::Up(), hit, body.m_CapsuleHeight - radius,
                              body.HeadLayer, sky::QueryTriggers::Ignore);
}

/// Resizes the capsule, only on a real change: every resize rebuilds the body's collision shape.
template <typename Body>
void ResizeCapsule(Body& body, float height, const sky::Vector3& center) {
    if (body.m_Capsule->Height() != height)
        body.m_Capsule->SetHeight(height);
    if (body.m_Capsule->Center() != center)
        body.m_Capsule->SetCenter(center);
}

/// Crouched on the ground the capsule is halved; a low ceiling keeps it so; otherwise it stands again.
template <typename Body>
void Crouch(Body& body, const sky::PhysicsWorld& physics, bool crouch) {
    if (body.m_IsGrounded && crouch) {
        ResizeCapsule(body, body.m_CapsuleHeight * Body::k_Half, body.m_CapsuleCenter * Body::k_Half);
        body.m_Crouching = true;
    } else if (HeadroomBlocked(body, physics)) {
        body.m_Crouching = true;
    } else {
        ResizeCapsule(body, body.m_CapsuleHeight, body.m_CapsuleCenter);
        body.m_Crouching = false;
    }
}

/// "Forward" (damped), "Crouch", "OnGround", "Jump" in the air, "JumpLeg" (the leading leg of the run
/// cycle) on the ground, and the playback speed; the turn parameter is the rig's own.
template <typename Body>
void AnimateLocomotion(Body& body, const sky::Vector3& move, float dt) {
    sky::Animator& animator = *body.m_Animator;
    animator.SetFloat(detail::kForward, body.m_ForwardAmount, kDampTime, dt);
    animator.SetBool(detail::kCrouch, body.m_Crouching);
    animator.SetBool(detail::kOnGround, body.m_IsGrounded);
    if (body.m_IsGrounded) {
        const float cycle = sky::Mathf::Repeat(
            animator.GetCurrentAnimatorStateInfo(0).normalizedTime + body.m_RunCycleLegOffset, 1.0f);
        animator.SetFloat(detail::kJumpLeg, (cycle < Body::k_Half ? 1.0f : -1.0f) * body.m_ForwardAmount);
    } else {
        animator.SetFloat(detail::kJump, body.m_Rigidbody->Velocity().y);
    }
    animator.SetSpeed(body.m_IsGrounded && move.Magnitude() > 0.0f ? body.m_AnimSpeedMultiplier : 1.0f);
}

/// On the ground (the caller checks it, and a frame time above 0) the clip's horizontal displacement
/// becomes the body's velocity, its vertical speed kept. Returns that velocity.
template <typename Body>
sky::Vector3 HandOverGroundMotion(Body& body, float dt) {
    const sky::Vector3 velocity = body.m_Animator->DeltaPosition() * body.m_MoveSpeedMultiplier / dt;
    body.m_Rigidbody->SetVelocity({velocity.x, body.m_Rigidbody->Velocity().y, velocity.z});
    return velocity;
}

}  // namespace skyline::WalkingBody
