#pragma once
// A street fighter's brain. Asleep until the target (the hero) comes within TargetDistance (a straight line
// in three dimensions), then it follows him on the navigation mesh for good; within the agent's stopping
// distance it turns to face him, stops and throws one of eight attacks (three right-hand, three left-hand,
// two right-foot) each time its timer passes punchRate, arming that limb's hit box until the attack state is
// 80 % through. A staggered fighter (its EnemyReactionController reacting) throws nothing and keeps its limbs
// off. It answers its HealthManager's "OnDeath" with a knock-out (the body lies 5 s, then goes) and
// "OnDeathWeb" with a web cocoon (the body stays), and reports the kill exactly once either way.

#include <string>
#include <vector>

#include "platform/content/Prefab.h"
#include "platform/scene/Component.h"

namespace sky {
class Animator;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class SphereCollider;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class EnemyReactionController;

class FightingPed : public sky::Behaviour {
    SKY_COMPONENT(FightingPed, sky::Behaviour)

public:
    /// Content fields in the order below; operations "OnDeath", "OnDeathWeb".
    static void Describe(sky::TypeBuilder<FightingPed>& t);

    void Start() override;
    void Update() override;
    /// Knock-out: "KB_HighKO_L", the kill report, the fighting parts removed, the body gone 5 s later.
    void OnDeath();
    /// Web death: as the knock-out, but the body stays and is wrapped in web 1.5 s later.
    void OnDeathWeb();

    sky::Ref<sky::Animator> animator;      ///< the fighter's animator (first frame)
    float speed = 0.0f;                    ///< declared
    float direction = 0.0f;                ///< declared
    sky::Ref<sky::Rigidbody> body;         ///< the fighter's rigid body (first frame)
    bool notPed = false;                   ///< declared
    sky::Ref<sky::NavMeshAgent> navAgent;  ///< walks the fighter
    float distance = 0.0f;                 ///< metres to the target this frame
    float TargetDistance = 10.0f;          ///< wake-up radius, metres
    sky::Ref<sky::Transform> Target;       ///< the hero
    bool dead = false;                     ///< cleared on the first frame
    float YPrevAngle = 0.0f;               ///< own yaw at the end of the last frame, degrees
    float m_Yaw = 0.0f;                    ///< yaw change since the last frame, degrees
    bool punch = false;                    ///< attacks are being thrown
    bool canPunch = false;                 ///< the target is within stopping distance this frame
    float punchRate = 1.5f;                ///< seconds between attacks
    float rate = 0.0f;                     ///< the attack timer, seconds
    bool a = false;                        ///< declared
    std::vector<sky::Ref<sky::SphereCollider>> enemycol;  ///< declared
    int temphitnumber = 0;                                ///< declared
    sky::PrefabRef effect;                                ///< declared
    sky::PrefabRef GroundImact;                           ///< declared
    sky::PrefabRef Ragdollplayer;                         ///< declared
    sky::Ref<sky::Transform> PunchImpactPosition;         ///< declared
    bool checkplayerinrange = false;                      ///< set on the first frame
    bool effectonetime = false;                           ///< set on the first frame and at every attack
    int Reaction = 0;                                     ///< declared
    int Attack = -1;                                      ///< the running attack, −1 when none
    std::vector<std::string> States;                      ///< the eight attack state names
    sky::Ref<sky::CapsuleCollider> RightHand;             ///< limb hit box colliders
    sky::Ref<sky::CapsuleCollider> LeftHand;
    sky::Ref<sky::CapsuleCollider> RightFoot;
    sky::Ref<sky::CapsuleCollider> LeftFoot;
    sky::Ref<EnemyReactionController> ERC;  ///< the hit-reaction component (first frame), optional
    std::string CurrentState = "None";      ///< the running attack's state name
    bool startFollow = false;               ///< woken: follows for good
    sky::Ref<sky::GameObject> Web;          ///< declared (the cocoon is WebActivation's)

    /// The knock-out state cross-faded to at death.
    static constexpr const char* kKnockOutState = "KB_HighKO_L";
    /// Seconds a knocked-out body lies before it is removed.
    static constexpr float kBodyRemovalDelay = 5.0f;
    /// Seconds from a web death to the cocoon.
    static constexpr float kCocoonDelay = 1.5f;

private:
    void Follow();
    void TurnTowardsTarget(float deltaTime);
    void ChooseAttack();
    void UpdateAttackAnimation();
    bool HasAllLimbs() const;
    void SetLimbs(bool rightHand, bool leftHand, bool rightFoot);
    float Yaw() const;
    /// Steps shared by both deaths: the kill report and the fighting parts removed. False when the death was
    /// already handled (a second death message in the same frame).
    bool Die();

    int m_currentStateHash = 0;  ///< CurrentState, hashed when an attack starts
    bool m_deathHandled = false;
};

}  // namespace skyline
