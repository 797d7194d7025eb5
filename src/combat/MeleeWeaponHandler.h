#pragma once
// The hammer hero's weapon: three blows, the throw with its slow motion, the return and the catch.
//
// Every physics step, in this order: the hammer's collider is live only while layer 0 plays a melee or throw
// state; then the blow input (unless a state of HitStateNames plays): the throw when "Hammer Throw" is two
// thirds through, the punch effect, and the "hit1" / "hit2" / "hit3" buttons writing "Attack" (a press is
// kept from its frame until the next physics step, so none is lost in a frame without one); then, once
// AllowReturning has run, the return watch, and after it the pull that steers the hammer back to the hand
// until it is caught. A throw whose aim ray hits SlowMolayer beyond 4 m sets the time scale to 0.2 for
// 1.2 s of game time and hands the camera rig's follow target to the hammer until then (with the player's
// "reduce slow motion" option: 0.5, and the camera stays on the hero).
//
// Delayed calls by name: "AllowReturning", "ResetSlowMo", "resetHit". Log lines: "hammer threw: ",
// "hammer pull: ", "hammer reset: " with the game time, and the hammer's speed while it is watched.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/Prefab.h"
#include "platform/core/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"

namespace sky {
class Animator;
class Collider;
class FreeLookRig;
class GameObject;
class PhysicsWorld;
class InputSystem;
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MeleeWeaponHandler : public sky::Behaviour {
    SKY_COMPONENT(MeleeWeaponHandler, sky::Behaviour)

public:
    /// Content fields under the names below; operations "AllowReturning", "ResetSlowMo", "resetHit".
    static void Describe(sky::TypeBuilder<MeleeWeaponHandler>& t);

    static constexpr float kThrowPoint = 0.67f;       ///< normalised time of "Hammer Throw" at which it leaves
    static constexpr float kSlowMotionScale = 0.2f;   ///< time scale of a far throw
    static constexpr float kReducedSlowMotionScale = 0.5f;  ///< with the option that reduces slow motion
    static constexpr float kSlowMotionTime = 1.2f;    ///< game seconds of slow motion
    static constexpr float kSlowMotionRange = 4.0f;   ///< a target farther than this slows time, m
    static constexpr float kAimRange = 100.0f;        ///< reach of the aim ray, m
    static constexpr float kReturnDelay = 0.5f;       ///< seconds after the throw before the return watch
    static constexpr float kAttackHold = 0.2f;        ///< seconds "Attack" keeps a blow before it is reset
    static constexpr float kPunchFxLifetime = 1.0f;   ///< seconds a punch effect lives
    static constexpr int kHeavyBlow = 6;              ///< the "Attack" value of "hit3"

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The steps of the physics step (public so that scenes and tests can drive them).
    void HammerCollisionHandler();
    void MeleeFighting();
    void ThrowHammer();
    void HammerReturn();
    void Pulling();
    void ResetHammer();
    // Delayed calls.
    void AllowReturning();
    void ResetSlowMo();
    void resetHit();

    sky::Ref<sky::Transform> Hammer;            ///< the hammer: a rigid body and its collider
    sky::Ref<sky::Transform> HammerParent;      ///< the hand bone it hangs from while held
    sky::Ref<sky::Transform> HammerRefOnThrow;  ///< its rotation is given to the hammer at the throw
    sky::Ref<sky::Transform> HammerRefOnRest;   ///< the pose in the hand; the point the pull aims at
    float HammerThrowForce = 0.0f;              ///< the force applied once at the throw
    sky::Ref<sky::Transform> InDirectionOf;     ///< its forward is the throw direction
    float pullForce = 0.0f;                     ///< base of the return pull
    float pullMagnitude = 0.0f;                 ///< the pull starts once the hammer is this slow, m/s
    float MinDistToPull = 0.0f;                 ///< catch distance, m
    float MaxDistToPull = 0.0f;                 ///< beyond this the hammer is not pulled, m
    bool allowReturn = false;                   ///< the return watch runs
    bool StartPulling = false;                  ///< the pull runs
    bool StartHammerForce = false;              ///< kept for scenes that set it; unused
    float forceToAdd = 0.0f;                    ///< kept for scenes that set it; unused
    bool HammerThrown = false;                  ///< the hammer is out of the hand
    sky::LayerMask SlowMolayer;                 ///< layers whose hit beyond 4 m slows time
    bool EnableCamMove = false;                 ///< the camera follows the flying hammer in slow motion
    sky::Ref<sky::FreeLookRig> PlayerCam;       ///< the camera rig whose follow target is switched
    sky::Ref<sky::Transform> PlayerIniTarget;   ///< the rig's target on the first frame
    sky::PrefabRef HammerPunchFx;               ///< effect spawned during the hammer punch; optional
    std::string HammerPunchAnimationName;       ///< the hammer punch state
    sky::Vector3 PositionOffset;                ///< effect offset in the hero's right, up and forward axes
    float HPAnimDelay = 0.0f;                   ///< normalised time of the punch after which it spawns
    sky::Ref<sky::GameObject> HPAFx;            ///< the effect spawned last
    sky::Ref<sky::Animator> m_Animator;         ///< the hero's animator
    int TotalHitType = 0;                       ///< blows drawn at random by "hit2"
    std::vector<std::string> HitStateNames;     ///< states during which no input is read
    float maxMagnitude = 0.0f;                  ///< kept for scenes that set it; unused

private:
    bool InAnyState(const std::vector<int>& hashes) const;
    /// The hash of the layer-0 state if it is one of `hashes`, else 0.
    int CurrentOf(const std::vector<int>& hashes) const;
    void SpawnPunchEffect();
    void ReadBlowButtons();
    void LatchPresses();
    void FollowWithCamera(sky::Transform* target);
    /// Finds the hammer's rigid body and collider (once: the hammer keeps them).
    void CacheHammerParts();
    double GameTime() const;

    std::vector<int> m_hitStateHashes;   ///< HitStateNames, hashed on the first frame
    int m_punchStateHash = 0;
    int m_strikingState = -1;  ///< the striking state the collider was last set for (0: none; −1: not yet)
    sky::Ref<sky::Rigidbody> m_hammerBody;
    sky::Ref<sky::Collider> m_hammerCollider;
    // Button presses since the last physics step.
    bool m_pressedHit1 = false;
    bool m_pressedHit2 = false;
    bool m_pressedHit3 = false;
    int64_t m_pressesTakenInFrame = -1;  ///< the frame whose presses a physics step has taken
    sky::InputSystem* m_input = nullptr;
    sky::PhysicsWorld* m_physics = nullptr;
};

}  // namespace skyline
