#pragma once
// A jointed body over a humanoid's bone objects (the bones named as in the mannequin skeleton, below this
// object): twelve rigid bodies (pelvis, spine, chest, head, upper and lower arms, upper and lower legs), joined
// by cone-twist joints at the spine, neck, shoulders and hips and by hinges at the elbows and knees. Hands,
// feet, neck and shoulders ride on the limb above them.
//
// The limbs are built on the ragdoll's first frame (Start), so a disabled ragdoll (an
// enemy nobody has woken yet) has nothing in the physics world. From then on, in every fixed step before the
// physics step:
//   - while the driver (the animator) is enabled, the limbs are out of the physics world: their bodies and
//     capsules are switched off, so an animated crowd costs the broadphase nothing for them (hit boxes on the
//     bones stay in the world on their own); the ragdoll only notes how fast the body moves;
//   - the step after the driver is switched off the limbs join the world at the animated pose, dynamic and
//     jointed, carrying the body's motion, and the body falls limp under gravity, tumbles and comes to rest
//     (Bullet puts it to sleep);
//   - when the driver is switched on again the limbs leave the world and the bones take back their rest
//     offsets, so the animator's pose stands where the character's root is.
// A rigid body on this object, with its colliders, is the standing figure's stand-in (one kinematic capsule
// that thrown things hit, and that the hit boxes on the bones ride on): it is in the world while the ragdoll
// is enabled and its limbs are not limp. A disabled ragdoll (an enemy nobody has woken) thus costs the
// physics world nothing but its hit boxes, standing still.
// Without a driver the ragdoll is limp. Every limb object is put on this object's layer, so a layer of its
// own (project settings) keeps ragdoll contacts off the hero.

#include <array>
#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"

class btTypedConstraint;

namespace sky {

class Rigidbody;
class Transform;
template <typename T>
class TypeBuilder;

class Ragdoll final : public Behaviour {
    SKY_COMPONENT(Ragdoll, Behaviour)

public:
    /// The limbs, parents before children.
    enum class Limb : int {
        Pelvis, Spine, Chest, Head,
        LeftUpperArm, LeftLowerArm, RightUpperArm, RightLowerArm,
        LeftUpperLeg, LeftLowerLeg, RightUpperLeg, RightLowerLeg,
    };
    static constexpr size_t kLimbCount = 12;

    Ragdoll();
    ~Ragdoll() override;

    /// Content fields: "driver" (the behaviour whose enabled switch animates the body, normally its
    /// Animator), "mass" (kilograms of the whole body, > 0; default 70).
    static void Describe(TypeBuilder<Ragdoll>& t);

    /// A disabled ragdoll keeps its stand-in out of the world too.
    void Awake() override;
    /// The stand-in joins the world (unless the limbs are limp).
    void OnEnable() override;
    /// The stand-in leaves it.
    void OnDisable() override;
    /// Builds the limbs (the bones exist once every object has woken).
    void Start() override;
    /// Builds the limbs if needed, then follows the driver (kinematic or limp).
    void FixedUpdate() override;
    /// Takes the joints out of the physics world (the limb bodies go with their objects).
    void OnDestroy() override;

    /// True once the limbs exist (the first fixed step while enabled, or BuildLimbs).
    bool IsBuilt() const { return m_built; }
    /// Builds the limbs now; false (with an error naming the object and the bone) when a bone is missing.
    bool BuildLimbs();
    /// True while the limbs are simulated (the driver is off); only then are they in the physics world.
    bool IsLimp() const { return m_limp; }
    /// Goes limp or animated by the driver's switch now rather than at the next fixed step (building the limbs
    /// first if need be): a body knocked down can be pushed in the same frame, and one that gets up is drawn
    /// in its animated pose at once.
    void FollowDriver();
    /// The limb's body, or null before the limbs are built (switched off while the body is animated).
    Rigidbody* LimbBody(Limb limb) const;
    /// The pelvis body's velocity, metres per second (zero unless limp).
    Vector3 PelvisVelocity() const;
    /// Adds `velocity` (m/s) to every limb of a limp body, e.g. the push of an explosion.
    void AddVelocity(const Vector3& velocity);

    Behaviour* Driver() const { return m_driver.Get(); }
    void SetDriver(Behaviour* driver) { m_driver = driver; }
    float Mass() const { return m_mass; }

private:
    struct LimbState {
        Ref<Transform> bone;
        Ref<Rigidbody> body;
        Vector3 restPosition;  ///< the bone's local position when the limbs were built
    };

    void SetLimp(bool limp);
    /// Switches the limbs' bodies and capsules on (into the physics world) or off.
    void SetLimbsInWorld(bool inWorld);
    /// The same for the stand-in: a rigid body on this object and the colliders beside it, if it has one.
    void SetStandInInWorld(bool inWorld);
    /// Notes the root's speed while animated: the limbs carry it when they go limp.
    void TrackMotion();
    void IgnoreSelfContacts();
    void CreateJoints();
    void DestroyJoints();

    Ref<Behaviour> m_driver;
    float m_mass = 70.0f;

    bool m_built = false;
    bool m_limp = false;
    Vector3 m_trackedPosition;  ///< the root's position at the last fixed step while animated
    double m_trackedTime = -1.0;  ///< the fixed time it was noted at, < 0 before the first
    Vector3 m_motion;           ///< the root's velocity while animated, m/s
    std::array<LimbState, kLimbCount> m_limbs{};
    std::array<std::unique_ptr<btTypedConstraint>, kLimbCount> m_joints;  ///< joint to the parent limb
};

}  // namespace sky
