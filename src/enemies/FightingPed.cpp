/*
 * Runs a melee fighter from first sight to death. Each Update measures the distance to the target,
 * follows it once it has been noticed, turns and punches within the agent's stopping distance, and
 * feeds the animator. ChooseAttack picks an attack and arms one limb; UpdateAttackAnimation plays
 * it and disarms the limb near its end, with Attack at -1 meaning that none is running. Both death
 * operations go through Die, which acts once, and differ in what they then do with the body.
 */
#include "enemies/FightingPed.h"

#include <cmath>

#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "enemies/EnemyFightController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/KillReport.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/MinimapMarker.h"

namespace skyline {

namespace {

const int kSpeedHash = sky::Animator::StringToHash("speed");
const int kCanPunchHash = sky::Animator::StringToHash("canPunch");
const int kYawHash = sky::Animator::StringToHash("yaw");

constexpr int kAttackCount = 8;
constexpr float kAttackEnd = 0.8f;    ///< normalised time at which an attack is over
constexpr float kTurnRate = 6.0f;     ///< share of the remaining turn per second
// Keeps the speed ratio in Update from dividing by zero when the agent's speed is 0.
constexpr float kMinAgentSpeed = 1e-3f;

// Null is accepted, so the death code can pass in parts that a fighter may lack.
template <typename T>
void RemoveIfPresent(sky::World& world, T* component) {
    if (component)
        world.Destroy(*component);
}

}  // namespace

void FightingPed::Describe(sky::TypeBuilder<FightingPed>& t) {
    t.Field("animator", &FightingPed::animator);
    t.Field("speed", &FightingPed::speed);
    t.Field("direction", &FightingPed::direction);
    t.Field("body", &FightingPed::body);
    t.Field("notPed", &FightingPed::notPed);
    t.Field("navAgent", &FightingPed::navAgent);
    t.Field("distance", &FightingPed::distance);
    t.Field(
        "TargetDistance", &FightingPed::TargetDistance, [](float d) { return d >= 0.0f; }, "a distance >= 0 (m)");
    t.Field("Target", &FightingPed::Target);
    t.Field("dead", &FightingPed::dead);
    t.Field("YPrevAngle", &FightingPed::YPrevAngle);
    t.Field("m_Yaw", &FightingPed::m_Yaw);
    t.Field("punch", &FightingPed::punch);
    t.Field("canPunch", &FightingPed::canPunch);
    t.Field(
        "punchRate", &FightingPed::punchRate, [](float r) { return r >= 0.0f; }, "a time >= 0 (s)");
    t.Field("rate", &FightingPed::rate);
    t.Field("a", &FightingPed::a);
    t.Field("enemycol", &FightingPed::enemycol);
    t.Field("temphitnumber", &FightingPed::temphitnumber);
    t.Field("effect", &FightingPed::effect);
    t.Field("GroundImact", &FightingPed::GroundImact);
    t.Field("Ragdollplayer", &FightingPed::Ragdollplayer);
    t.Field("PunchImpactPosition", &FightingPed::PunchImpactPosition);
    t.Field("checkplayerinrange", &FightingPed::checkplayerinrange);
    t.Field("effectonetime", &FightingPed::effectonetime);
    t.Field("Reaction", &FightingPed::Reaction);
    t.Field("Attack", &FightingPed::Attack);
    t.Field("States", &FightingPed::States);
    t.Field("RightHand", &FightingPed::RightHand);
    t.Field("LeftHand", &FightingPed::LeftHand);
    t.Field("RightFoot", &FightingPed::RightFoot);
    t.Field("LeftFoot", &FightingPed::LeftFoot);
    t.Field("ERC", &FightingPed::ERC);
    t.Field("CurrentState", &FightingPed::CurrentState);
    t.Field("startFollow", &FightingPed::startFollow);
    t.Field("Web", &FightingPed::Web);
    t.Operation("OnDeath", &FightingPed::OnDeath);
    t.Operation("OnDeathWeb", &FightingPed::OnDeathWeb);
}

void FightingPed::Start() {
    DefaultToHero(GetWorld(), Target);
    // Start overwrites whatever content gave these four flags.
    startFollow = false;
    dead = false;
    checkplayerinrange = true;
    effectonetime = true;
    body = GetComponent<sky::Rigidbody>();
    animator = GetComponent<sky::Animator>();
    ERC = GetComponent<EnemyReactionController>();
    // Starting from the current heading keeps the first frame's m_Yaw from showing a turn that
    // never happened.
    YPrevAngle = Yaw();
}

float FightingPed::Yaw() const {
    return GetTransform().Rotation().EulerAngles().y;
}

void FightingPed::Update() {
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    sky::Transform* target = Target.Get();
    sky::NavMeshAgent* agent = navAgent.Get();
    if (!target || !agent)
        return;
    distance = sky::Vector3::Distance(GetTransform().Position(), target->Position());

    // This is a latch: once noticed, the target is followed even after it leaves TargetDistance
    // again, since nothing in Update clears startFollow.
    if (distance < TargetDistance)
        startFollow = true;
    if (startFollow)
        Follow();

    sky::Animator* anim = animator.Get();
    if (distance <= agent->StoppingDistance()) {
        TurnTowardsTarget(deltaTime);
        if (anim)
            anim->SetFloat(kSpeedHash, 0.0f);
        canPunch = true;
    } else {
        // The animator gets a share of full speed: 1.75 m/s with an agent speed of 3.5 gives 0.5.
        if (anim)
            anim->SetFloat(kSpeedHash, agent->Velocity().Magnitude() / std::max(agent->Speed(), kMinAgentSpeed));
        canPunch = false;
    }
    if (anim)
        anim->SetBool(kCanPunchHash, canPunch);

    const float yaw = Yaw();
    // The signed turn since the last frame, in degrees, taken after TurnTowardsTarget so that it
    // includes this frame's turn. DeltaAngle goes the short way round: from 350 to 10 is 20, not
    // -340.
    m_Yaw = sky::Mathf::DeltaAngle(YPrevAngle, yaw);
    if (anim)
        anim->SetFloat(kYawHash, m_Yaw);

    // The timer runs only within reach and keeps its value outside, so a fighter that steps back
    // in carries on from where it stopped. Once `rate` passes punchRate it restarts from 0,
    // whether or not ChooseAttack starts anything.
    if (canPunch) {
        if (rate > punchRate) {
            rate = 0.0f;
            effectonetime = true;
            punch = true;
            sky::Log::Info("called");
            ChooseAttack();
        } else {
            rate += deltaTime;
        }
    } else {
        punch = false;
    }
    YPrevAngle = yaw;
    // Called outside the reach test, so an attack already begun plays to its end and disarms its
    // limb even if the target steps away.
    UpdateAttackAnimation();
}

// Update has already checked that both navAgent and Target are set; they are dereferenced here
// without another test.
void FightingPed::Follow() {
    sky::NavMeshAgent& agent = *navAgent;
    // An agent switched off elsewhere comes back on at the next Update while the fighter is
    // following.
    if (!agent.IsEnabled())
        agent.SetEnabled(true);
    agent.SetDestination(Target->Position());
}

void FightingPed::TurnTowardsTarget(float deltaTime) {
    sky::Transform& transform = GetTransform();
    const sky::Vector3 toTarget = Target->Position() - transform.Position();
    // With the target straight above or below there is no heading to take: atan2(0, 0) would swing
    // the fighter round to yaw 0.
    if (std::fabs(toTarget.x) + std::fabs(toTarget.z) < 1e-5f)
        return;
    const sky::Vector3 euler = transform.Rotation().EulerAngles();
    const float targetYaw = std::atan2(toTarget.x, toTarget.z) * sky::Mathf::kRad2Deg;
    // The turn slows as it closes in: at 60 frames per second the share is 6 / 60 = 0.1, so a gap
    // of 90 degrees shrinks by 9 in the first frame and by 8.1 in the next. Pitch and roll are
    // kept.
    const float yaw = sky::Mathf::LerpAngle(euler.y, targetYaw, deltaTime * kTurnRate);
    transform.SetRotation(sky::Quaternion::Euler(euler.x, yaw, euler.z));
}

bool FightingPed::HasAllLimbs() const {
    return RightHand && LeftHand && RightFoot && LeftFoot;
}

// The left foot is never armed by an attack, only switched off with the others.
void FightingPed::SetLimbs(bool rightHand, bool leftHand, bool rightFoot) {
    // All four or nothing: if one limb is unset, none of the others is switched either.
    if (!HasAllLimbs())
        return;
    RightHand->SetEnabled(rightHand);
    LeftHand->SetEnabled(leftHand);
    RightFoot->SetEnabled(rightFoot);
    LeftFoot->SetEnabled(false);
}

void FightingPed::ChooseAttack() {
    // A running attack is not replaced; the turn is dropped and the next comes after another full
    // punchRate.
    if (Attack >= 0)
        return;
    const int choice = GetWorld().GetRandom().RangeExclusive(0, kAttackCount);
    // A fighter that is reacting to a hit starts no attack and keeps its limbs off; Attack stays
    // at -1.
    if (ERC && ERC->reacting) {
        SetLimbs(false, false, false);
        return;
    }
    // Choices 0 to 2 strike with the right hand, 3 to 5 with the left and 6 or 7 with the right
    // foot. A choice of 4 arms the left hand and plays States[4], so the order of States must
    // match this split.
    SetLimbs(choice <= 2, choice >= 3 && choice <= 5, choice >= 6);
    Attack = choice;
    CurrentState = static_cast<size_t>(choice) < States.size() ? States[static_cast<size_t>(choice)] : "None";
    m_currentStateHash = sky::Animator::StringToHash(CurrentState);
}

void FightingPed::UpdateAttackAnimation() {
    sky::Animator* anim = animator.Get();
    if (Attack < 0 || !anim)
        return;
    const sky::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    // Attack is set before the animator has reached the state, so the first pass takes the else
    // branch and fades in with no blend time. Later passes find the state and wait for 80% of it.
    // If something else takes over layer 0 in between, the attack is started again.
    if (state.IsName(m_currentStateHash)) {
        if (state.normalizedTime > kAttackEnd) {
            SetLimbs(false, false, false);
            // Only this frees ChooseAttack to pick again.
            Attack = -1;
        }
    } else {
        anim->CrossFade(CurrentState, 0.0f, 0);
    }
}

// The part common to both deaths. It returns true for the first call only, so a fighter killed
// twice is reported once and its callers skip their own clean-up the second time.
bool FightingPed::Die() {
    if (m_deathHandled)
        return false;
    m_deathHandled = true;
    if (sky::Animator* anim = animator.Get())
        anim->CrossFade(kKnockOutState, 0.0f);
    ReportKill(GetGameObject());
    sky::World& world = GetWorld();
    sky::GameObject& object = GetGameObject();
    RemoveIfPresent(world, object.GetComponent<sky::NavMeshAgent>());
    RemoveIfPresent(world, object.GetComponent<sky::Rigidbody>());
    RemoveIfPresent(world, object.GetComponent<EnemyFightController>());
    RemoveIfPresent(world, object.GetComponent<EnemyReactionController>());
    RemoveIfPresent(world, object.GetComponent<HealthManager>());
    // The dead are off the map at once, whether the body lies on or stays in its web.
    RemoveIfPresent(world, object.GetComponent<sky::MinimapMarker>());
    return true;
}

void FightingPed::OnDeath() {
    if (!Die())
        return;
    // With this component gone, Update can no longer fade an attack in over the knock-out state.
    GetWorld().Destroy(*this);
    GetWorld().Destroy(GetGameObject(), kBodyRemovalDelay);
}

void FightingPed::OnDeathWeb() {
    if (!Die())
        return;
    sky::World& world = GetWorld();
    sky::GameObject& object = GetGameObject();
    // The body's capsule and the striking limbs go too, so a webbed fighter neither blocks nor
    // hits with them. Unlike OnDeath, no removal of the object is scheduled here.
    RemoveIfPresent(world, object.GetComponent<sky::CapsuleCollider>());
    RemoveIfPresent(world, LeftFoot.Get());
    RemoveIfPresent(world, RightFoot.Get());
    RemoveIfPresent(world, LeftHand.Get());
    RemoveIfPresent(world, RightHand.Get());
    // SendMessage below still goes through this component, so Destroy has to leave it usable until
    // the function returns.
    world.Destroy(*this);
    // The cocoon is WebActivation's; a fighter without one just lies there.
    SendMessage("ActivateWebAfter", kCocoonDelay);
}

}  // namespace skyline
