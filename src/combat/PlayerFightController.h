#pragma once
// The hero's fists, feet and web. Each frame, in this order:
//   1. the attack update: while no attack runs, a held "Punch" (or "Jump") picks a random punch, a held
//      "Kick" a random kick, and a "WebThrow" press with the web ready starts the web throw and its
//      cooldown; the striking limb's hit box is armed with the attack's blow. A staggered hero starts
//      nothing and has all four limb boxes off.
//   2. the animator update: the attack state is entered on layer 1 (re-issued until it is), and ends (boxes
//      off) in the first frame past 0.8 of it; the web leaves the right hand once the throw on layer 3 is
//      past 0.6, pushed along the hero's facing.
//   3. the web cooldown: the next throw is accepted once the timer has run past WebBulletWaitTime.
//
// The attack table holds the punches first and the three kicks last, so it needs at least four records; a
// shorter one is refused at load. The hero input hands the buttons over every frame (SetButtons) before
// this component's update; damage is the hit boxes' business.

#include <vector>

#include "combat/HitAction.h"
#include "platform/content/Prefab.h"
#include "platform/scene/Component.h"

namespace sky {
class Animator;
class Button;
class CapsuleCollider;
class GameObject;
class Image;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class EnemyReactionController;
class HitBox;

class PlayerFightController : public sky::Behaviour {
    SKY_COMPONENT(PlayerFightController, sky::Behaviour)

public:
    /// The fight buttons of one frame: held, except the web's press.
    struct Buttons {
        bool punch = false;
        bool kick = false;
        bool jump = false;
        bool webThrowPressed = false;
    };

    static constexpr int kAttackLayer = 1;   ///< animator layer of the attack states
    static constexpr int kWebLayer = 3;      ///< animator layer of the web throw
    static constexpr float kAttackEnd = 0.8f;
    static constexpr float kWebRelease = 0.6f;
    static constexpr float kWebFadeIn = 0.2f;  ///< normalised cross-fade into the web throw
    static constexpr float kWebForce = 4000.0f;
    static constexpr int kKickCount = 3;  ///< the last records of the table are kicks

    /// Content fields under the names below (HitTypes: at least 4 records); operations "GetHit" (int),
    /// "UpdateReaction".
    static void Describe(sky::TypeBuilder<PlayerFightController>& t);

    PlayerFightController();

    void Start() override;
    void Update() override;

    /// The buttons of this frame (the hero input calls it every frame, before this component's update).
    void SetButtons(const Buttons& buttons) { m_buttons = buttons; }
    /// Writes "Hit: <hit>" to the log.
    void GetHit(int hit);
    /// The same as GetHit(hit); `fc` is not used.
    void GiveHit(int hit, PlayerFightController* fc);
    /// Kept for scenes that bind it; reactions are EnemyReactionController's.
    void UpdateReaction() {}

    /// True while an attack of the table runs.
    bool IsAttacking() const { return m_currentIndex >= 0; }

    int Reaction = 0;                            ///< declared for scenes; nothing reads it
    int Attack = -1;                             ///< code chosen by the last choice; −1 for none
    std::vector<HitAction> HitTypes;             ///< the attack table: punches, then three kicks
    HitAction NoneState;                         ///< stands for "no attack running"
    bool Reacting = false;                       ///< declared for scenes; nothing reads it
    sky::Ref<sky::Animator> ThisAnimator;        ///< the hero's animator (first frame)
    sky::Ref<sky::CapsuleCollider> RightHand;    ///< right-fist hit box collider
    sky::Ref<sky::CapsuleCollider> LeftHand;     ///< left-fist hit box collider
    sky::Ref<sky::CapsuleCollider> RightFoot;    ///< right-foot hit box collider
    sky::Ref<sky::CapsuleCollider> LeftFoot;     ///< left-foot hit box collider
    HitAction CurrentState;                      ///< the attack running now, or NoneState
    sky::Ref<EnemyReactionController> ERC;       ///< the hero's own staggers (first frame), optional
    std::string webThrowStateName;               ///< the web throw's state on layer 3
    int WebHitName = 100;                        ///< attack code of the web throw (not an index of HitTypes)
    sky::PrefabRef WebPrefab;                    ///< the web projectile
    sky::Ref<sky::GameObject> bullet;            ///< the projectile released last
    float WebBulletWaitTime = 2.0f;              ///< web cooldown, seconds
    float WebBulletTieCount = 0.0f;              ///< web cooldown timer, seconds
    bool WebBulletWait = true;                   ///< the web is ready
    sky::Ref<sky::Button> WebBulletButton;       ///< declared for scenes; nothing uses it
    sky::Ref<sky::Image> WebBulletImage;         ///< declared for scenes; nothing uses it
    bool CanFireWeb = true;                      ///< the running throw may still release a projectile

private:
    void AttackUpdate();
    void AnimatorUpdate();
    void WebCooldown(float deltaTime);
    int ChooseAttack();
    void StartWebThrow();
    void ArmLimb(const HitAction& attack);
    void DisarmAll();
    void ReleaseWeb();
    void StopAttack();

    Buttons m_buttons;
    int m_currentIndex = -1;     ///< index of CurrentState in HitTypes; −1 for NoneState
    int m_currentStateHash = 0;  ///< CurrentState.HitStateName, hashed when the attack starts
    int m_webStateHash = 0;      ///< webThrowStateName, hashed on the first frame
};

}  // namespace skyline
