/*
 * Runs a hammer that is swung, thrown and pulled back, with most of the work done in the physics
 * step. Button presses become an "Attack" number on the animator, and the state the animator then
 * plays decides when the collider is live, when the hammer leaves the hand and when the punch
 * effect appears. A throw moves through three flags: HammerThrown at release, allowReturn after a
 * delay, and StartPulling once the hammer has slowed. ResetHammer clears all three. Start must run
 * first, since it caches the animator, the input and physics systems and the hammer's parts.
 */
#include "combat/MeleeWeaponHandler.h"

#include <cmath>

#include "flow/GameOptions.h"
#include "platform/animation/Animator.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
const int kAttack = sky::Animator::StringToHash("Attack");
const int kCatch = sky::Animator::StringToHash("Catch");
const int kHammerThrow = sky::Animator::StringToHash("Hammer Throw");
/// The states in which the hammer's collider is live.
const std::vector<int> kStrikingStates = {
    sky::Animator::StringToHash("Melee 1"),      sky::Animator::StringToHash("Melee 2"),
    sky::Animator::StringToHash("Melee 3"),      kHammerThrow,
    sky::Animator::StringToHash("Hammer Throw 0"), sky::Animator::StringToHash("Hammer Throw 1"),
};

constexpr sky::InputId kHit1 = sky::InputId::Of("hit1");
constexpr sky::InputId kHit2 = sky::InputId::Of("hit2");
constexpr sky::InputId kHit3 = sky::InputId::Of("hit3");

constexpr float kNearPull = 3.0f;      ///< within this distance the pull falls below pullForce, m
constexpr float kFarPullGain = 0.5f;   ///< extra pull per metre beyond kNearPull
constexpr float kFarPullLimit = 20.0f; ///< the most the distance adds to the pull
constexpr float kPullStepScale = 1.2f; ///< the pull per step is this many steps' worth
}  // namespace

void MeleeWeaponHandler::Describe(sky::TypeBuilder<MeleeWeaponHandler>& t) {
    using C = MeleeWeaponHandler;
    t.Field("Hammer", &C::Hammer);
    t.Field("HammerParent", &C::HammerParent);
    t.Field("HammerRefOnThrow", &C::HammerRefOnThrow);
    t.Field("HammerRefOnRest", &C::HammerRefOnRest);
    t.Field("HammerThrowForce", &C::HammerThrowForce);
    t.Field("InDirectionOf", &C::InDirectionOf);
    t.Field("pullForce", &C::pullForce);
    t.Field(
        "pullMagnitude", &C::pullMagnitude, [](float m) { return m >= 0.0f; }, "a speed of 0 m/s or more");
    t.Field(
        "MinDistToPull", &C::MinDistToPull, [](float d) { return d >= 0.0f; }, "a distance of 0 m or more");
    t.Field(
        "MaxDistToPull", &C::MaxDistToPull, [](float d) { return d >= 0.0f; }, "a distance of 0 m or more");
    t.Field("allowReturn", &C::allowReturn);
    t.Field("StartPulling", &C::StartPulling);
    t.Field("StartHammerForce", &C::StartHammerForce);
    t.Field("forceToAdd", &C::forceToAdd);
    t.Field("HammerThrown", &C::HammerThrown);
    t.Field("SlowMolayer", &C::SlowMolayer);
    t.Field("EnableCamMove", &C::EnableCamMove);
    t.Field("PlayerCam", &C::PlayerCam);
    t.Field("PlayerIniTarget", &C::PlayerIniTarget);
    t.Field("HammerPunchFx", &C::HammerPunchFx);
    t.Field("HammerPunchAnimationName", &C::HammerPunchAnimationName);
    t.Field("PositionOffset", &C::PositionOffset);
    t.Field("HPAnimDelay", &C::HPAnimDelay);
    // ReadBlowButtons draws from 1 to TotalHitType, so a smaller value would leave an empty range.
    t.Field("TotalHitType", &C::TotalHitType, [](int n) { return n >= 1; }, "at least one blow");
    t.Field("HitStateNames", &C::HitStateNames);
    t.Field("maxMagnitude", &C::maxMagnitude);
    // These three names are the strings handed to Invoke below, so rename both together.
    t.Operation("AllowReturning", &C::AllowReturning);
    t.Operation("ResetSlowMo", &C::ResetSlowMo);
    t.Operation("resetHit", &C::resetHit);
}

void MeleeWeaponHandler::Start() {
    StartPulling = false;
    allowReturn = false;
    m_Animator = GetGameObject().GetComponent<sky::Animator>();
    // Remembers whom the camera follows before any throw redirects it; ResetSlowMo gives this
    // target back.
    if (sky::FreeLookRig* camera = PlayerCam.Get())
        PlayerIniTarget = camera->Follow();
    m_input = &GetWorld().System<sky::InputSystem>();
    m_physics = &GetWorld().System<sky::PhysicsWorld>();
    m_hitStateHashes.clear();
    for (const std::string& name : HitStateNames)
        m_hitStateHashes.push_back(sky::Animator::StringToHash(name));
    m_punchStateHash = sky::Animator::StringToHash(HammerPunchAnimationName);
    CacheHammerParts();
    // This only reports the problem; FixedUpdate tests the same two parts and does nothing without
    // them.
    if (!m_Animator || !m_hammerBody)
        sky::Log::Error(sky::Concat("MeleeWeaponHandler on '", GetGameObject().Path(),
                                    "': needs an Animator on the same object and a Hammer with a Rigidbody"));
}

void MeleeWeaponHandler::FixedUpdate() {
    // The helpers below use the animator, and some the hammer and its body, without testing them
    // again, so this guard has to stay ahead of them.
    if (!m_Animator || !m_hammerBody.Get())
        return;
    HammerCollisionHandler();
    MeleeFighting();
    if (allowReturn)
        HammerReturn();
    // Tested after HammerReturn, so a pull that it has just allowed begins in the same step.
    if (StartPulling)
        Pulling();
}

bool MeleeWeaponHandler::InAnyState(const std::vector<int>& hashes) const {
    return CurrentOf(hashes) != 0;
}

// Returns the matching hash rather than a bool so that the caller can tell one listed state from
// the next; 0 means that none is playing on layer 0, or that the list is empty.
int MeleeWeaponHandler::CurrentOf(const std::vector<int>& hashes) const {
    const sky::AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
    for (int hash : hashes) {
        if (state.IsName(hash))
            return hash;
    }
    return 0;
}

// The collider is live while a melee or throw state plays. It is armed once as each such state begins and
// not again while it plays: the hammer's hit box spends itself on its first contact, and re-arming it every
// step would land a blow on every other step of one swing.
void MeleeWeaponHandler::HammerCollisionHandler() {
    sky::Collider* collider = m_hammerCollider.Get();
    if (!collider)
        return;
    const int striking = CurrentOf(kStrikingStates);
    if (striking == m_strikingState)
        return;
    // Going from "Melee 1" straight to "Melee 2" changes the hash, so the second swing is armed
    // although the first has spent the hit box. Leaving for an unlisted state gives 0 and disarms
    // it.
    m_strikingState = striking;
    collider->SetEnabled(striking != 0);
}

void MeleeWeaponHandler::MeleeFighting() {
    if (InAnyState(m_hitStateHashes)) {
        // Presses made during a hit state are dropped, not queued: marking the frame as taken
        // stops Update from latching them, and the clearing below removes those kept from frames
        // without a physics step.
        m_pressesTakenInFrame = GetWorld().GetTime().frameCount;
        m_pressedHit1 = m_pressedHit2 = m_pressedHit3 = false;
        return;
    }
    const sky::AnimatorStateInfo state = m_Animator->GetCurrentAnimatorStateInfo(0);
    // The state stays past the throw point for further steps; HammerThrown keeps them from
    // throwing again.
    if (!HammerThrown && state.IsName(kHammerThrow) && state.normalizedTime > kThrowPoint)
        ThrowHammer();
    // HPAnimDelay is compared with normalized time, so it is a fraction of the state's length and
    // not seconds: 0.5 means halfway through. HPAFx blocks a second effect while the first is
    // recorded.
    if (!HPAFx && HammerPunchFx && state.IsName(m_punchStateHash) && state.normalizedTime > HPAnimDelay)
        SpawnPunchEffect();
    ReadBlowButtons();
}

void MeleeWeaponHandler::SpawnPunchEffect() {
    const sky::Transform& hero = GetTransform();
    // The offset starts at the hammer but runs along the hero's axes, so a z of 1 lies one unit
    // ahead in the hero's facing, however the hammer is turned.
    const sky::Vector3 position = Hammer->Position() + hero.Right() * PositionOffset.x +
                                  hero.Up() * PositionOffset.y + hero.Forward() * PositionOffset.z;
    sky::GameObject* effect = HammerPunchFx->Instantiate(GetWorld(), position, sky::Quaternion::Identity());
    // HPAFx stays unset on failure, so the next step in this state tries again.
    if (!effect)
        return;
    HPAFx = effect;
    GetWorld().Destroy(*effect, kPunchFxLifetime);
}

void MeleeWeaponHandler::Update() {
    // Presses are per-frame events and a frame may run no physics step: keep them for the next one.
    if (m_pressesTakenInFrame != GetWorld().GetTime().frameCount)
        LatchPresses();
}

void MeleeWeaponHandler::LatchPresses() {
    const sky::OnScreenControls& controls = m_input->OnScreen();
    // Or-ing keeps a press from an earlier frame when this frame has none.
    m_pressedHit1 |= controls.GetButtonDown(kHit1);
    m_pressedHit2 |= controls.GetButtonDown(kHit2);
    m_pressedHit3 |= controls.GetButtonDown(kHit3);
}

void MeleeWeaponHandler::ReadBlowButtons() {
    // This frame's presses count in its first physics step; later steps and the frame's update skip them.
    if (m_pressesTakenInFrame != GetWorld().GetTime().frameCount) {
        LatchPresses();
        m_pressesTakenInFrame = GetWorld().GetTime().frameCount;
    }
    int attack = 0;
    // The order sets the priority when several buttons are down: hit2, then hit1, then hit3. With
    // TotalHitType at 3, hit2 draws a blow from 1 to 3 and hit1 always gives 4.
    if (m_pressedHit2) {
        attack = GetWorld().GetRandom().RangeInclusive(1, TotalHitType);
    } else if (m_pressedHit1) {
        attack = TotalHitType + 1;
    } else if (m_pressedHit3) {
        attack = kHeavyBlow;
    } else {
        return;
    }
    // All three are cleared, so a press that lost on priority does not start a blow in a later
    // step.
    m_pressedHit1 = m_pressedHit2 = m_pressedHit3 = false;
    m_Animator->SetInteger(kAttack, attack);
    // The number is held for kAttackHold and then put back to 0 by resetHit, so one press does not
    // keep asking for attacks.
    Invoke("resetHit", kAttackHold);
}

void MeleeWeaponHandler::ThrowHammer() {
    sky::Log::Info(sky::Concat("hammer threw: ", GameTime()));
    sky::Transform& hammer = *Hammer;
    sky::Rigidbody& body = *m_hammerBody;
    // Detached first, so the hand's animation no longer carries the hammer along.
    hammer.SetParent(nullptr);
    if (const sky::Transform* pose = HammerRefOnThrow.Get())
        hammer.SetRotation(pose->Rotation());
    // Must come before AddForce, because a kinematic body does not respond to forces.
    body.SetIsKinematic(false);
    const sky::Vector3 aim = InDirectionOf ? InDirectionOf->Forward() : GetTransform().Forward();
    body.AddForce(aim * HammerThrowForce);
    HammerThrown = true;

    sky::RaycastHit hit;
    if (m_physics->Raycast(hammer.Position(), aim, hit, kAimRange, SlowMolayer)) {
        // Slow motion is kept for flights with some distance to cover; a target at or within
        // kSlowMotionRange is hit at normal speed.
        if (hit.distance > kSlowMotionRange) {
            // The player may ask for less: a milder slow motion, the camera staying on the hero.
            const bool reduced = GameOptions::Read(GameOptions::kReduceSlowMotion) == 1;
            GetWorld().SetTimeScale(reduced ? kReducedSlowMotionScale : kSlowMotionScale);
            if (!reduced)
                FollowWithCamera(&hammer);
        }
        // Scheduled for near hits too, where it merely sets the normal scale and camera target
        // again. A ray that finds nothing changes neither, so it needs no reset.
        Invoke("ResetSlowMo", kSlowMotionTime);
    }
    // Scheduled whatever the ray found, so a throw that misses comes back as well.
    Invoke("AllowReturning", kReturnDelay);
}

void MeleeWeaponHandler::AllowReturning() {
    allowReturn = true;
}

void MeleeWeaponHandler::ResetSlowMo() {
    GetWorld().SetTimeScale(1.0f);
    FollowWithCamera(PlayerIniTarget.Get());
}

void MeleeWeaponHandler::FollowWithCamera(sky::Transform* target) {
    sky::FreeLookRig* camera = PlayerCam.Get();
    // Without a remembered target the camera is never moved, since there would be nothing to
    // return it to.
    if (EnableCamMove && camera && PlayerIniTarget)
        camera->SetFollow(target);
}

void MeleeWeaponHandler::resetHit() {
    if (m_Animator)
        m_Animator->SetInteger(kAttack, 0);
}

void MeleeWeaponHandler::HammerReturn() {
    if (!HammerThrown)
        return;
    const float speed = m_hammerBody.Get()->Velocity().Magnitude();
    // While the hammer is faster than pullMagnitude, allowReturn stays set and the next step
    // measures again. At a limit of 2, a speed of 5 waits and a speed of 2 starts the pull.
    if (speed > pullMagnitude) {
        sky::Log::Info(sky::Concat(speed));
    } else if (!StartPulling) {
        sky::Log::Info(sky::Concat("hammer pull: ", GameTime()));
        // Hands over from waiting to pulling, so FixedUpdate stops calling this method.
        allowReturn = false;
        StartPulling = true;
    }
}

void MeleeWeaponHandler::Pulling() {
    sky::Rigidbody* body = m_hammerBody.Get();
    const sky::Transform* rest = HammerRefOnRest.Get();
    if (!body || !rest)
        return;
    const sky::Vector3 toHand = rest->Position() - Hammer->Position();
    const float dist = toHand.Magnitude();
    // Out of range, the velocity is left alone but StartPulling stays set, so the pull resumes if
    // the distance shrinks.
    if (dist > MaxDistToPull)
        return;
    if (dist > MinDistToPull) {
        // At 13 m this adds 0.5 * 10 = 5 to pullForce, and from 43 m on it adds the full 20. At 1
        // m it adds -1, which softens the last stretch.
        const float strength = std::min(kFarPullGain * (dist - kNearPull), kFarPullLimit) + pullForce;
        const float step = GetWorld().GetTime().DeltaTime() * kPullStepScale;
        // Added to the present velocity rather than replacing it, so the hammer bends towards the
        // hand instead of turning at once.
        body->SetVelocity(body->Velocity() + toHand.Normalized() * (strength * step));
    } else if (dist < MinDistToPull) {
        ResetHammer();
        m_Animator->SetTrigger(kCatch);
    }
}

void MeleeWeaponHandler::ResetHammer() {
    sky::Log::Info(sky::Concat("hammer reset: ", GameTime()));
    sky::Transform& hammer = *Hammer;
    // Physics lets go of the hammer before it is attached and placed, so leftover velocity cannot
    // carry it out of the hand.
    if (sky::Rigidbody* body = m_hammerBody.Get())
        body->SetIsKinematic(true);
    hammer.SetParent(HammerParent.Get());
    // Placed after the parent is set, so the rest pose is what remains whatever attaching did to
    // the position.
    if (const sky::Transform* rest = HammerRefOnRest.Get())
        hammer.SetPositionAndRotation(rest->Position(), rest->Rotation());
    HammerThrown = false;
    allowReturn = false;
    StartPulling = false;
}

void MeleeWeaponHandler::CacheHammerParts() {
    const sky::Transform* hammer = Hammer.Get();
    // The body must be on the hammer object itself, while the collider may sit on a child. Without
    // a hammer both become null, and FixedUpdate then stays idle.
    m_hammerBody = hammer ? hammer->GetGameObject().GetComponent<sky::Rigidbody>() : nullptr;
    m_hammerCollider = hammer ? hammer->GetGameObject().GetComponentInChildren<sky::Collider>(true) : nullptr;
}

double MeleeWeaponHandler::GameTime() const {
    return GetWorld().GetTime().time;
}

}  // namespace skyline
