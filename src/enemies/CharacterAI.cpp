#include "enemies/CharacterAI.h"

#include <cmath>

#include "combat/HealthManager.h"
#include "enemies/EnemyTarget.h"
#include "enemies/KillReport.h"
#include "enemies/OnDeathCharacterAi.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {

constexpr float kIniDelay = 1.0f;           ///< seconds until the standing height is taken
constexpr float kSwingArmTime = 0.3f;       ///< "Attack" is held this long, then the hand stays armed as long again
constexpr float kDamageLatchTime = 2.0f;
constexpr float kDeathEffectDelay = 2.0f;
constexpr float kBodyRemovalDelay = 3.0f;
// A body that has only just gone limp has not come to rest, however slowly its pelvis moves: it is still
// starting to fall.
constexpr float kMinTimeDown = 0.5f;
constexpr float kFaceMotionSpeed = 0.5f;    ///< m/s: faster than this the fighter faces where it walks
constexpr float kTurnRate = 540.0f;         ///< degrees per second
// Waiting for a hero out of reach.
constexpr float kReachSlack = 1.0f;         ///< m: a path ending further from him (across) cannot reach him
constexpr float kClimbSlack = 2.5f;         ///< m: nor one ending further below or above him
constexpr float kWaitRadius = 1.5f;         ///< m of path left at which a fighter stops and waits
constexpr float kHeldTime = 0.5f;           ///< s without getting closer (others in the way) before it waits
constexpr float kProgress = 0.05f;          ///< m the path must shrink by to count as getting closer
constexpr float kWaitEndMove = 2.0f;        ///< m the path's end may move before a waiting fighter walks on
constexpr float kResampleDistance = 0.5f;   ///< m the hero moves before the mesh below him is searched again
constexpr sky::Vector3 kBelowReach{12.0f, 60.0f, 12.0f};  ///< half extents of that search, m
// A fighter nobody has woken plays his idle only while the hero is within this many alert radii: farther off
// the sway cannot be told from a held pose, and a street full of sleepers then costs no animation.
constexpr float kIdleShownRadii = 2.0f;

float HorizontalDistance(const sky::Vector3& a, const sky::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

sky::Collider* HandCollider(const sky::Ref<sky::Transform>& hand) {
    return hand ? hand->GetGameObject().GetComponent<sky::Collider>() : nullptr;
}

}  // namespace

void CharacterAI::Describe(sky::TypeBuilder<CharacterAI>& t) {
    t.Field("forwardHash", &CharacterAI::forwardHash);
    t.Field("turnHash", &CharacterAI::turnHash);
    t.Field("Target", &CharacterAI::Target);
    t.Field("m_animator", &CharacterAI::m_animator);
    t.Field("ThisRagdol", &CharacterAI::ThisRagdol);
    t.Field("Pelvis", &CharacterAI::Pelvis);
    t.Field(
        "maxMovementSpeed", &CharacterAI::maxMovementSpeed, [](float s) { return s > 0.0f; }, "a speed > 0 (m/s)");
    t.Field("animationDampTime", &CharacterAI::animationDampTime);
    t.Field(
        "AlertArea", &CharacterAI::AlertArea, [](float d) { return d >= 0.0f; }, "a distance >= 0 (m)");
    t.Field("agent", &CharacterAI::agent);
    t.Field("follow", &CharacterAI::follow);
    t.Field("followAgent", &CharacterAI::followAgent);
    t.Field("iniPoint", &CharacterAI::iniPoint);
    t.Field("attcktime", &CharacterAI::attcktime);
    t.Field("damageTook", &CharacterAI::damageTook);
    t.Field("Hand", &CharacterAI::Hand);
    t.Field("StandFx", &CharacterAI::StandFx);
    t.Field("StandOffset", &CharacterAI::StandOffset);
    t.Field("StandFx_Ref", &CharacterAI::StandFx_Ref);
    t.Field(
        "StandDelay", &CharacterAI::StandDelay, [](float d) { return d >= 0.0f; }, "a delay >= 0 (s)");
    t.Operation("getDamage", static_cast<void (CharacterAI::*)(int)>(&CharacterAI::getDamage));
    t.Operation("OnDeath", &CharacterAI::OnDeath);
    t.Operation("OnDeathWeb", &CharacterAI::OnDeathWeb);
    t.Operation("StandUp", &CharacterAI::StandUp);
    t.Operation("ResetAttackAnim", &CharacterAI::ResetAttackAnim);
    t.Operation("resetCol", &CharacterAI::resetCol);
    t.Operation("ResetDamageTook", &CharacterAI::ResetDamageTook);
    t.Operation("CallIni", &CharacterAI::CallIni);
}

void CharacterAI::Start() {
    DefaultToHero(GetWorld(), Target);
    forwardHash = sky::Animator::StringToHash("Forward");
    turnHash = sky::Animator::StringToHash("Turn");
    agent = GetComponent<sky::NavMeshAgent>();
    followAgent = true;
    Invoke("CallIni", kIniDelay);
}

void CharacterAI::CallIni() {
    iniPoint = GetTransform().Position();
}

sky::Ragdoll* CharacterAI::BodyRagdoll() const {
    return ThisRagdol ? ThisRagdol->GetGameObject().GetComponent<sky::Ragdoll>() : nullptr;
}

void CharacterAI::LateUpdate() {
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    sky::Transform* target = Target.Get();
    const float d = target ? sky::Vector3::Distance(GetTransform().Position(), target->Position()) : INFINITY;
    // Asleep, the agent is off and wants no velocity: the parameters stay at rest without being written.
    if (follow || !followAgent)
        UpdateAnimator(deltaTime);
    if (follow && target && agent)
        Chase(target->Position(), deltaTime);
    if (followAgent) {
        Stand(d, deltaTime);
    } else {
        LieDown();
    }
}

void CharacterAI::Chase(const sky::Vector3& target, float deltaTime) {
    if (!agent->SetDestination(target))
        HeadBelow(target);
    WaitIfUnreachable(target, deltaTime);
}

// A hero beyond the mesh's reach (high on a wall, in the air) is chased to the mesh below or beside him. The
// search is repeated only once he has moved on, not every frame.
void CharacterAI::HeadBelow(const sky::Vector3& target) {
    const auto* navigation = GetWorld().FindSystem<sky::NavigationSystem>();
    if (!navigation)
        return;
    if (!m_hasBelow || sky::Vector3::Distance(target, m_belowOf) > kResampleDistance) {
        m_belowOf = target;
        m_hasBelow = navigation->SamplePosition(target, kBelowReach, m_below);
    }
    if (m_hasBelow)
        agent->SetDestination(m_below);
}

// A hero the path cannot reach (its end lies off below or beside him): the fighter stops near the end of the
// path, or as soon as the others standing there keep it from getting closer, and waits facing him, instead of
// pushing and turning in the crowd. It walks on when he can be reached again or the end has moved on.
void CharacterAI::WaitIfUnreachable(const sky::Vector3& target, float deltaTime) {
    if (!agent->IsOnNavMesh() || !agent->HasPath() || agent->PathPending())
        return;
    const sky::Vector3 end = agent->PathEnd();
    const bool unreachable =
        HorizontalDistance(end, target) > kReachSlack || std::fabs(end.y - target.y) > kClimbSlack;
    if (!unreachable || (agent->IsStopped() && HorizontalDistance(end, m_waitEnd) > kWaitEndMove)) {
        Resume();
        return;
    }
    if (agent->IsStopped())
        return;
    const float left = agent->RemainingDistance();
    if (left < m_closestToEnd - kProgress) {
        m_closestToEnd = left;
        m_heldFor = 0.0f;
    } else {
        m_heldFor += deltaTime;
    }
    if (left <= kWaitRadius || m_heldFor >= kHeldTime) {
        agent->SetStopped(true);
        m_waitEnd = end;
    }
}

void CharacterAI::Resume() {
    if (agent && agent->IsStopped())
        agent->SetStopped(false);
    m_closestToEnd = INFINITY;
    m_heldFor = 0.0f;
}

void CharacterAI::UpdateAnimator(float deltaTime) {
    sky::Animator* animator = m_animator.Get();
    if (!animator || !ThisRagdol)
        return;
    const sky::Vector3 desired = agent && agent->IsOnNavMesh() ? agent->DesiredVelocity() : sky::Vector3::Zero();
    const float forward = sky::Vector3::Dot(ThisRagdol->Forward(), desired) / maxMovementSpeed;
    const float turn = sky::Vector3::Dot(ThisRagdol->Right(), desired) / maxMovementSpeed;
    animator->SetFloat(forwardHash, forward, animationDampTime, deltaTime);
    animator->SetFloat(turnHash, turn, animationDampTime, deltaTime);
}

void CharacterAI::Stand(float targetDistance, float deltaTime) {
    Face(deltaTime);
    if (sky::Transform* body = ThisRagdol.Get()) {
        // A fighter that stands still (asleep, waiting below a roof) leaves his body be: setting even the same
        // pose would mark every bone under it for a new world pose.
        const sky::Transform& controller = GetTransform();
        if (body->Position() != controller.Position() || body->Rotation() != controller.Rotation())
            body->SetPositionAndRotation(controller.Position(), controller.Rotation());
    }
    if (!follow)
        ShowIdle(targetDistance < AlertArea * kIdleShownRadii);
    if (targetDistance >= AlertArea)
        return;
    if (agent && targetDistance <= agent->StoppingDistance()) {
        if (attcktime > kSwingInterval) {
            Swing();
            attcktime = 0.0f;
        } else {
            attcktime += deltaTime;
        }
    }
    if (!follow) {
        // Woken: the fighter joins the crowd and its body the physics world.
        follow = true;
        if (agent && !agent->IsEnabled())
            agent->SetEnabled(true);
        if (sky::Ragdoll* ragdoll = BodyRagdoll())
            ragdoll->SetEnabled(true);
    }
}

// The animator holds its last pose while it is off: the first frame's idle pose stays until he is near.
void CharacterAI::ShowIdle(bool shown) {
    sky::Animator* animator = m_animator.Get();
    if (animator && animator->IsEnabled() != shown)
        animator->SetEnabled(shown);
}

// The agent does not turn the controller (it would spin on the spot at walking pace near zero): the fighter
// faces where it walks, and the target while it stands or waits below him.
void CharacterAI::Face(float deltaTime) {
    sky::Transform& transform = GetTransform();
    sky::Vector3 look = agent && agent->IsOnNavMesh() ? agent->Velocity() : sky::Vector3::Zero();
    look.y = 0.0f;
    if (look.Magnitude() < kFaceMotionSpeed) {
        if (!follow || !Target)
            return;
        look = Target->Position() - transform.Position();
        look.y = 0.0f;
    }
    if (look.SqrMagnitude() < 1e-6f)
        return;
    const float yaw = transform.Rotation().EulerAngles().y;
    const float wanted = std::atan2(look.x, look.z) * sky::Mathf::kRad2Deg;
    const float step = sky::Mathf::Clamp(sky::Mathf::DeltaAngle(yaw, wanted), -kTurnRate * deltaTime,
                                         kTurnRate * deltaTime);
    transform.SetRotation(sky::Quaternion::Euler(0.0f, yaw + step, 0.0f));
}

void CharacterAI::LieDown() {
    sky::Transform* pelvis = Pelvis.Get();
    if (!pelvis)
        return;
    const sky::Vector3 at = pelvis->Position();
    GetTransform().SetPosition({at.x, iniPoint.y, at.z});
    const sky::Ragdoll* ragdoll = BodyRagdoll();
    const sky::Rigidbody* pelvisBody = pelvis->GetGameObject().GetComponent<sky::Rigidbody>();
    const bool limpLongEnough =
        !ragdoll || (ragdoll->IsLimp() && GetWorld().GetTime().time - m_downSince >= kMinTimeDown);
    const bool atRest = pelvisBody && pelvisBody->Velocity().Magnitude() < kRestSpeed && limpLongEnough;
    if (!atRest || m_standUpScheduled || StandFx_Ref)
        return;
    // Once per knock-down: without an effect to wait for, the test would pass again every frame.
    m_standUpScheduled = true;
    Invoke("StandUp", StandDelay);
    if (StandFx)
        StandFx_Ref = StandFx->Instantiate(GetWorld(), at + StandOffset, sky::Quaternion::Identity());
}

void CharacterAI::Swing() {
    if (sky::Animator* animator = m_animator.Get())
        animator->SetInteger("Attack", GetWorld().GetRandom().RangeInclusive(0, 1));
    SetHandArmed(true);
    Invoke("ResetAttackAnim", kSwingArmTime);
}

void CharacterAI::ResetAttackAnim() {
    if (sky::Animator* animator = m_animator.Get())
        animator->SetInteger("Attack", -1);
    Invoke("resetCol", kSwingArmTime);
}

void CharacterAI::resetCol() {
    SetHandArmed(false);
}

void CharacterAI::SetHandArmed(bool armed) {
    if (sky::Collider* collider = HandCollider(Hand))
        collider->SetEnabled(armed);
}

void CharacterAI::getDamage(int Damage) {
    if (damageTook)
        return;
    if (auto* health = GetComponent<HealthManager>())
        health->OnHit(Damage);
    KnockDownAndLatch();
}

void CharacterAI::getDamage(int Damage, const sky::PrefabRef& fx, const sky::Vector3& pos,
                            const sky::Quaternion& rot) {
    if (damageTook)
        return;
    if (auto* health = GetComponent<HealthManager>())
        health->OnHit(Damage, fx, pos, rot);
    KnockDownAndLatch();
}

void CharacterAI::getDamage() {
    KnockDown();
}

void CharacterAI::KnockDownAndLatch() {
    KnockDown();
    damageTook = true;
    Invoke("ResetDamageTook", kDamageLatchTime);
}

void CharacterAI::ResetDamageTook() {
    damageTook = false;
}

void CharacterAI::KnockDown() {
    if (sky::Animator* animator = m_animator.Get())
        animator->SetEnabled(false);
    // Limp at once, so that whatever knocked the fighter down can throw the body in the same frame.
    if (sky::Ragdoll* ragdoll = BodyRagdoll()) {
        ragdoll->SetEnabled(true);
        ragdoll->FollowDriver();
    }
    follow = false;
    followAgent = false;
    if (agent)
        agent->SetEnabled(false);
    // A stand-up left over from an earlier knock-down must not stand this one up early.
    CancelInvoke("StandUp");
    m_standUpScheduled = false;
    m_downSince = GetWorld().GetTime().time;
}

void CharacterAI::StandUp() {
    m_standUpScheduled = false;
    Resume();
    followAgent = true;
    if (agent)
        agent->SetEnabled(true);
    if (sky::Animator* animator = m_animator.Get())
        animator->SetEnabled(true);
    if (sky::Ragdoll* ragdoll = BodyRagdoll())
        ragdoll->FollowDriver();
    follow = true;
}

void CharacterAI::OnDeath() {
    if (m_deathReported)
        return;
    m_deathReported = true;
    ReportKill(GetGameObject());
    if (sky::Animator* animator = m_animator.Get())
        animator->SetEnabled(false);
    sky::World& world = GetWorld();
    world.Destroy(GetGameObject());
    if (ThisRagdol) {
        sky::GameObject& body = ThisRagdol->GetGameObject();
        if (auto* effect = body.GetComponent<OnDeathCharacterAi>())
            effect->OnDeathEffect(kDeathEffectDelay);
        world.Destroy(body, kBodyRemovalDelay);
    }
}

// Without this receiver a web death would go unanswered: the fighter would stay in play at no health.
void CharacterAI::OnDeathWeb() {
    OnDeath();
}

}  // namespace skyline
