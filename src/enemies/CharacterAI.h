#pragma once
// A chasing fighter's brain, on its controller (an invisible walker with a navigation agent and the
// fighter's HealthManager); the body (animator, ragdoll, striking hand, hit boxes) is a separate object that
// is glued to the controller every frame after all other updates while the fighter stands.
//
// It waits until the target comes within AlertArea (a straight line in three dimensions), then chases him
// for the rest of its life and swings every 2 seconds while within the agent's stopping distance, arming
// its Hand's hit box for 0.6 s. getDamage knocks it down: the body's animator goes off, so the body falls
// as a ragdoll, and the controller follows the fallen pelvis; once the pelvis moves slower than 2 m/s the
// fighter gets up StandDelay seconds later and chases again. A target the mesh cannot reach (on a wall, a
// roof, in the air) is waited for at the nearest point of the mesh below or beside him, facing him. Until he
// wakes, the fighter's body holds its idle pose while the hero is far off (no animation to evaluate); its
// limbs are in the physics world only while it lies knocked down (Ragdoll).

#include <cmath>

#include "platform/content/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"

namespace sky {
class Animator;
class GameObject;
class NavMeshAgent;
class Ragdoll;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class CharacterAI : public sky::Behaviour {
    SKY_COMPONENT(CharacterAI, sky::Behaviour)

public:
    /// Content fields in the order below; operations "getDamage" (int), "OnDeath", "OnDeathWeb", "StandUp",
    /// "ResetAttackAnim", "resetCol", "ResetDamageTook", "CallIni".
    static void Describe(sky::TypeBuilder<CharacterAI>& t);

    void Start() override;
    void LateUpdate() override;

    /// Damage with a knock-down (explosions); ignored while the damage latch is set (2 s after the last).
    void getDamage(int Damage);
    /// The same, with the damage going through the HealthManager variant that spawns `fx`.
    void getDamage(int Damage, const sky::PrefabRef& fx, const sky::Vector3& pos, const sky::Quaternion& rot);
    /// A knock-down without damage: no latch, no delayed reset.
    void getDamage();
    /// The death: the kill report (once), the controller removed, the body 3 s later.
    void OnDeath();
    /// A web that takes the last health kills him as any blow does (he has no cocoon): OnDeath.
    void OnDeathWeb();
    /// Gets up: the agent and the animator on again, the chase resumes.
    void StandUp();

    int forwardHash = 0;                  ///< "Forward", hashed on the first frame
    int turnHash = 0;                     ///< "Turn", hashed on the first frame
    sky::Ref<sky::Transform> Target;      ///< the hero
    sky::Ref<sky::Animator> m_animator;   ///< the body's animator
    sky::Ref<sky::Transform> ThisRagdol;  ///< the body's root
    sky::Ref<sky::Transform> Pelvis;      ///< the body's pelvis bone (it carries a rigid body once built)
    float maxMovementSpeed = 3.5f;        ///< speed that maps to 1 on "Forward" and "Turn", m/s
    float animationDampTime = 0.15f;      ///< damping of the animator parameters, s
    float AlertArea = 12.0f;              ///< alert radius, m
    sky::Ref<sky::NavMeshAgent> agent;    ///< the controller's agent (first frame)
    bool follow = false;                  ///< chasing: the destination is the target, every frame
    bool followAgent = false;             ///< standing: the body is glued to the controller
    sky::Vector3 iniPoint;                ///< the controller's position 1 s after the start (its height is used)
    float attcktime = 0.0f;               ///< the swing timer, s
    bool damageTook = false;              ///< the damage latch
    sky::Ref<sky::Transform> Hand;        ///< the striking hand (a sphere hit box), optional
    sky::PrefabRef StandFx;               ///< effect spawned when the fighter is about to get up, optional
    sky::Vector3 StandOffset;             ///< its offset from the pelvis
    sky::Ref<sky::GameObject> StandFx_Ref;  ///< the stand-up effect spawned last
    float StandDelay = 1.5f;                ///< from coming to rest to standing up, s

    /// Seconds of in-reach time between swings.
    static constexpr float kSwingInterval = 2.0f;
    /// Pelvis speed below which a fallen body counts as at rest, m/s.
    static constexpr float kRestSpeed = 2.0f;

private:
    void Chase(const sky::Vector3& target, float deltaTime);
    void HeadBelow(const sky::Vector3& target);
    void WaitIfUnreachable(const sky::Vector3& target, float deltaTime);
    void Resume();
    void UpdateAnimator(float deltaTime);
    void Stand(float targetDistance, float deltaTime);
    /// Asleep: the idle animation plays only while the hero is near enough to see it.
    void ShowIdle(bool shown);
    void LieDown();
    void Swing();
    void ResetAttackAnim();
    void resetCol();
    void ResetDamageTook();
    void CallIni();
    void KnockDown();
    /// A knock-down by damage: further damage is ignored for the next 2 s.
    void KnockDownAndLatch();
    void SetHandArmed(bool armed);
    /// Turns the controller towards where it walks, or towards the target while it stands still.
    void Face(float deltaTime);
    sky::Ragdoll* BodyRagdoll() const;

    bool m_standUpScheduled = false;  ///< one "StandUp" per knock-down
    double m_downSince = 0.0;         ///< game time of the last knock-down
    bool m_deathReported = false;
    // Chasing a hero out of the mesh's reach.
    bool m_hasBelow = false;
    sky::Vector3 m_belowOf;  ///< where the hero was when the mesh below him was last searched
    sky::Vector3 m_below;    ///< the mesh point found then
    float m_closestToEnd = INFINITY;  ///< least path length left seen since the fighter last walked on
    float m_heldFor = 0.0f;           ///< seconds without getting closer
    sky::Vector3 m_waitEnd;           ///< the path's end when the fighter stopped to wait
};

}  // namespace skyline
