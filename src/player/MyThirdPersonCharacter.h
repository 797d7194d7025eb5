#pragma once
// The second hero rig's body: walking only (no wall crawl, no steering modes), driven by one Move request per
// physics step from MyThirdPersonUserControl. Ground running comes from the animation's root motion, jumps
// and falls are physics, crouching halves the capsule unless the headroom is blocked.
//
// Contract: Move runs in the physics step; OnAnimatorMove when the animator hands over root motion; OnDeath
// is reached by the "OnDeath" broadcast of the health component. The rigid body, animator and capsule on the
// same object are required.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"

namespace sky {
class Animator;
class CapsuleCollider;
class PhysicsWorld;
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MyThirdPersonCharacter : public sky::Behaviour {
    SKY_COMPONENT(MyThirdPersonCharacter, sky::Behaviour)

public:
    /// Content fields under the names below; operation "OnDeath".
    static void Describe(sky::TypeBuilder<MyThirdPersonCharacter>& t);

    static constexpr float k_Half = 0.5f;  ///< crouch factor and run-cycle threshold

    void Start() override;
    bool OnAnimatorMove() override;

    /// The per-physics-step request: camera-relative move vector, crouch and jump.
    void Move(sky::Vector3 move, bool crouch, bool jump);
    /// "player dead": the "die" trigger, the level fails 1 s later, input, body and hammer removed.
    void OnDeath();

    float m_MovingTurnSpeed = 360.0f;        ///< extra turn rate at full forward speed, degrees/s
    float m_StationaryTurnSpeed = 180.0f;    ///< extra turn rate standing, degrees/s
    float m_JumpPower = 12.0f;               ///< upward speed at take-off, m/s
    float m_GravityMultiplier = 2.0f;        ///< total gravity while airborne, multiple of world gravity
    float m_RunCycleLegOffset = 0.2f;        ///< run-cycle phase offset that decides the leading leg
    float m_MoveSpeedMultiplier = 1.0f;      ///< scale of the animation's horizontal displacement
    float m_AnimSpeedMultiplier = 1.0f;      ///< animator playback speed while moving on the ground
    float m_GroundCheckDistance = 0.1f;      ///< length of the ground ray, m (changed at run time)
    sky::Ref<sky::Rigidbody> m_Rigidbody;    ///< cached on the first frame
    sky::Ref<sky::Animator> m_Animator;      ///< cached on the first frame
    sky::LayerMask HeadLayer;                ///< layers that keep the body from standing up
    sky::LayerMask GroundLayer;              ///< layers that count as ground
    bool m_IsGrounded = false;               ///< result of the last ground check
    float m_OrigGroundCheckDistance = 0.0f;  ///< the scene's ground-ray length, restored when falling
    float m_TurnAmount = 0.0f;               ///< turn request of the step, radians
    float m_ForwardAmount = 0.0f;            ///< forward request of the step, −1..1
    sky::Vector3 m_GroundNormal;             ///< ground normal; world up when airborne
    float m_CapsuleHeight = 0.0f;            ///< standing capsule height, m
    sky::Vector3 m_CapsuleCenter;            ///< standing capsule centre
    sky::Ref<sky::CapsuleCollider> m_Capsule;  ///< cached on the first frame
    bool m_Crouching = false;                  ///< capsule halved, or kept low by headroom

private:
    sky::PhysicsWorld* m_physics = nullptr;
};

}  // namespace skyline
