/*
 * Turns each frame's buttons into at most one running table attack and drives the web throw beside
 * it. m_currentIndex links the halves: AttackUpdate sets it and picks nothing more while it is 0
 * or above, and AnimatorUpdate puts it back to -1 once the state has played far enough. The web
 * never takes that index; WebBulletWait and CanFireWeb carry it from press to release to cooldown.
 * Start has to run before the first Update, since it finds the animator and hashes the web state.
 */
#include "combat/PlayerFightController.h"

#include "combat/EnemyReactionController.h"
#include "combat/HitBox.h"
#include "combat/WebLine.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
// ChooseAttack repeats this test at run time, so a table emptied or cut short after loading gives
// no attack instead of a bad index range.
bool HasPunchAndKicks(const std::vector<HitAction>& table) {
    return table.size() >= static_cast<size_t>(PlayerFightController::kKickCount + 1);
}
}  // namespace

void PlayerFightController::Describe(sky::TypeBuilder<PlayerFightController>& t) {
    using P = PlayerFightController;
    t.Field("Reaction", &P::Reaction);
    t.Field("Attack", &P::Attack);
    t.Field("HitTypes", &P::HitTypes, HasPunchAndKicks,
            "an attack table of at least 4 records (the punches, then the last three kicks)");
    t.Field("NoneState", &P::NoneState);
    t.Field("Reacting", &P::Reacting);
    t.Field("ThisAnimator", &P::ThisAnimator);
    t.Field("RightHand", &P::RightHand);
    t.Field("LeftHand", &P::LeftHand);
    t.Field("RightFoot", &P::RightFoot);
    t.Field("LeftFoot", &P::LeftFoot);
    t.Field("CurrentState", &P::CurrentState);
    t.Field("ERC", &P::ERC);
    t.Field("webThrowStateName", &P::webThrowStateName);
    t.Field("WebHitName", &P::WebHitName);
    t.Field("WebPrefab", &P::WebPrefab);
    t.Field("bullet", &P::bullet);
    t.Field("WebBulletWaitTime", &P::WebBulletWaitTime, [](float v) { return v >= 0.0f; },
            "a cooldown of 0 seconds or more");
    t.Field("WebBulletTieCount", &P::WebBulletTieCount);
    t.Field("WebBulletWait", &P::WebBulletWait);
    t.Field("WebBulletButton", &P::WebBulletButton);
    t.Field("WebBulletImage", &P::WebBulletImage);
    t.Field("CanFireWeb", &P::CanFireWeb);
    t.Operation("GetHit", &P::GetHit);
    t.Operation("UpdateReaction", &P::UpdateReaction);
}

PlayerFightController::PlayerFightController() {
    CurrentState = NoneState;
}

void PlayerFightController::Start() {
    sky::GameObject& object = GetGameObject();
    // NoneState is a content field, so the copy made in the constructor may predate its loaded
    // value; this one replaces it.
    CurrentState = NoneState;
    m_currentIndex = -1;
    ThisAnimator = object.GetComponent<sky::Animator>();
    ERC = object.GetComponent<EnemyReactionController>();
    m_webStateHash = sky::Animator::StringToHash(webThrowStateName);
    // ChooseAttack returns -1 for no button, so a web code of -1 would start throws in idle
    // frames, and one from 0 to size - 1 would take over that attack's record. This only logs; the
    // component runs on with the value.
    if (WebHitName >= -1 && WebHitName < static_cast<int>(HitTypes.size())) {
        sky::Log::Error(sky::Concat("PlayerFightController on '", object.Path(), "': WebHitName ", WebHitName,
                                    " is an attack code; expected a number outside -1..",
                                    static_cast<int>(HitTypes.size()) - 1,
                                    ", so a web press never plays an attack"));
    }
}

void PlayerFightController::Update() {
    // The attack goes first so that a state chosen now is requested from the animator in the same
    // frame; the cooldown goes last, so the frame of a web press already counts towards the wait.
    AttackUpdate();
    AnimatorUpdate();
    WebCooldown(GetWorld().GetTime().deltaTime);
}

void PlayerFightController::GetHit(int hit) {
    sky::Log::Info(sky::Concat("Hit: ", hit));
}

void PlayerFightController::GiveHit(int hit, PlayerFightController* /*fc*/) {
    GetHit(hit);
}

// ---- attack update ----

void PlayerFightController::AttackUpdate() {
    if (IsAttacking())
        return;
    int code = ChooseAttack();
    // A web press outranks punch, kick and jump, because it overwrites the code already drawn. The
    // projectile of the previous throw is removed at the press, before the new one exists.
    if (WebBulletWait && m_buttons.webThrowPressed) {
        if (sky::GameObject* previous = bullet.Get())
            GetWorld().Destroy(*previous);
        code = WebHitName;
        WebBulletWait = false;
    }
    if (const EnemyReactionController* reaction = ERC.Get(); reaction && reaction->reacting) {
        DisarmAll();
        return;
    }
    if (code == WebHitName) {
        StartWebThrow();
        // The throw is not a table attack: with -1 the index stays free, so the next frame may
        // choose a punch or kick while layer 3 still plays the throw.
        code = -1;
    }
    if (code < 0 || code >= static_cast<int>(HitTypes.size())) {
        StopAttack();
    } else {
        const HitAction& attack = HitTypes[static_cast<size_t>(code)];
        ArmLimb(attack);
        CurrentState = attack;
        m_currentIndex = code;
        m_currentStateHash = sky::Animator::StringToHash(attack.HitStateName);
    }
    Attack = code;
}

int PlayerFightController::ChooseAttack() {
    if (!HasPunchAndKicks(HitTypes))
        return -1;
    const int count = static_cast<int>(HitTypes.size());
    // With 8 records lastPunch is 8 - 3 - 1 = 4, so punches are 0 to 4 and kicks 5 to 7; with 4
    // records the only punch is 0 and the kicks are 1 to 3. When several buttons are held, punch
    // wins over kick and kick over jump.
    const int lastPunch = count - kKickCount - 1;
    sky::Random& random = GetWorld().GetRandom();
    if (m_buttons.punch)
        return random.RangeInclusive(0, lastPunch);
    if (m_buttons.kick)
        return random.RangeInclusive(count - kKickCount, count - 1);
    if (m_buttons.jump)
        return random.RangeInclusive(0, lastPunch);
    return -1;
}

void PlayerFightController::StartWebThrow() {
    if (sky::Animator* animator = ThisAnimator.Get())
        animator->CrossFade(m_webStateHash, kWebFadeIn);
}

namespace {
using LimbField = sky::Ref<sky::CapsuleCollider> PlayerFightController::*;
using EffectField = sky::Ref<sky::ParticleSystem> HitBox::*;

/// What an attack of one limb does: three limbs off (in this order), the striking one armed with the hit
/// box's effect for that limb.
struct LimbRow {
    LimbField off[3];
    LimbField striking;
    EffectField effect;
};

using P = PlayerFightController;
// Indexed by the HitColliders value minus 1, so the rows must stay in the order of that enum, with
// Right_Hand at 1.
constexpr LimbRow kLimbRows[] = {
    {{&P::LeftFoot, &P::LeftHand, &P::RightFoot}, &P::RightHand, &HitBox::RightHand},   // Right_Hand
    {{&P::LeftFoot, &P::RightHand, &P::RightFoot}, &P::LeftHand, &HitBox::Lefthand},    // Left_Hand
    {{&P::LeftFoot, &P::LeftHand, &P::RightHand}, &P::RightFoot, &HitBox::RightFoot},   // Right_Foot
    {{&P::RightHand, &P::LeftHand, &P::RightFoot}, &P::LeftFoot, &HitBox::LeftFoot},    // Left_Foot
};

void Disarm(const sky::Ref<sky::CapsuleCollider>& collider) {
    if (sky::CapsuleCollider* c = collider.Get())
        c->SetEnabled(false);
}
}  // namespace

void PlayerFightController::ArmLimb(const HitAction& attack) {
    const int limb = static_cast<int>(attack.AssociatedCollider);
    // A record whose collider value is outside the four limbs still plays its animation, but
    // switches no box on or off.
    if (limb < static_cast<int>(HitColliders::Right_Hand) || limb > static_cast<int>(HitColliders::Left_Foot))
        return;
    const LimbRow& row = kLimbRows[limb - 1];
    for (LimbField off : row.off)
        Disarm(this->*off);
    sky::CapsuleCollider* striking = (this->*row.striking).Get();
    if (!striking)
        return;
    striking->SetEnabled(true);
    if (HitBox* box = striking->GetGameObject().GetComponent<HitBox>()) {
        box->hit = attack.HitName;
        if (sky::ParticleSystem* effect = (box->*row.effect).Get())
            effect->Play();
    }
}

void PlayerFightController::DisarmAll() {
    // All or nothing: a hero missing a limb box keeps whatever the others are doing.
    if (!RightHand || !LeftHand || !RightFoot || !LeftFoot)
        return;
    for (LimbField limb : {&P::RightHand, &P::LeftHand, &P::RightFoot, &P::LeftFoot})
        Disarm(this->*limb);
}

void PlayerFightController::StopAttack() {
    CurrentState = NoneState;
    m_currentIndex = -1;
}

// ---- animator update ----

void PlayerFightController::AnimatorUpdate() {
    sky::Animator* animator = ThisAnimator.Get();
    if (!animator)
        return;
    if (IsAttacking()) {
        const sky::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(kAttackLayer);
        if (state.IsName(m_currentStateHash)) {
            // The test is strict: at exactly 0.8 the blow still runs, at 0.81 it ends.
            // AttackUpdate has already run by then, so a held button starts the next blow one
            // frame later at the earliest.
            if (state.normalizedTime > kAttackEnd) {
                DisarmAll();
                StopAttack();
            }
        } else {
            animator->CrossFade(m_currentStateHash, 0.0f, kAttackLayer);
        }
    }
    // ReleaseWeb clears this flag, so one throw spawns one web; without it each frame past 0.6
    // would spawn another.
    if (CanFireWeb) {
        const sky::AnimatorStateInfo web = animator->GetCurrentAnimatorStateInfo(kWebLayer);
        if (web.IsName(m_webStateHash) && web.normalizedTime > kWebRelease)
            ReleaseWeb();
    }
}

void PlayerFightController::ReleaseWeb() {
    // Cleared before the prefab check, so a throw without a prefab is used up too and not retried
    // every frame.
    CanFireWeb = false;
    if (!WebPrefab)
        return;
    sky::Animator& animator = *ThisAnimator.Get();
    // A rig without this bone releases the web from the hero's own position and leaves its line
    // untied.
    sky::Transform* hand = animator.GetBoneTransform(sky::HumanBone::RightHand);
    const sky::Vector3 from = hand ? hand->Position() : GetTransform().Position();
    sky::GameObject* web = WebPrefab->Instantiate(GetWorld(), from, sky::Quaternion::Identity());
    bullet = web;
    if (!web)
        return;
    if (sky::Rigidbody* body = web->GetComponent<sky::Rigidbody>())
        body->AddForce(GetTransform().Forward() * kWebForce);
    if (WebLine* line = web->GetComponent<WebLine>(); line && hand)
        line->TieTo(*hand);
}

// ---- web cooldown ----

void PlayerFightController::WebCooldown(float deltaTime) {
    if (WebBulletWait)
        return;
    // Tested before adding, and strictly: with a wait of 2 s and frames of 0.5 s the fifth call
    // sees 2.0, which is not enough, and the sixth sees 2.5 and readies the web. Both flags come
    // back together, so the next press gets a throw that can release.
    if (WebBulletTieCount > WebBulletWaitTime) {
        WebBulletWait = true;
        CanFireWeb = true;
        WebBulletTieCount = 0.0f;
    } else {
        WebBulletTieCount += deltaTime;
    }
}

}  // namespace skyline
