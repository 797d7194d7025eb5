#include "platform/physics/Ragdoll.h"

#include <cmath>
#include <string_view>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

enum class JointKind { None, ConeTwist, Hinge };

// One limb of the mannequin. Its capsule runs from the bone's origin to the end point (the origin of
// `endBone`, or the bone's own origin when it is null, pushed `endExtra` metres further along the same way);
// `across` names two bones whose origins span the capsule instead (the pelvis between the hip joints).
struct LimbRecipe {
    const char* bone;
    const char* endBone;
    float endExtra;        ///< metres beyond the end bone along the limb (hand, head)
    Vector3 ownAxis;       ///< the limb's direction in bone space when it has no end bone
    const char* acrossA;   ///< optional: the capsule spans these two bones' origins
    const char* acrossB;
    float radius;          ///< metres
    float massShare;       ///< of the whole body (the shares add up to 1)
    int parent;            ///< index of the limb it hangs from, −1 for the pelvis
    JointKind joint;
    float swing1, swing2, twist;  ///< cone-twist half angles, degrees
    Vector3 hingeAxis;            ///< hinge axis in the bone's rest frame; bending is a positive turn
    float hingeLow, hingeHigh;    ///< degrees
};

// Mass shares after standard body-segment tables (the hand rides on the forearm, the foot on the shin).
constexpr LimbRecipe kRecipes[Ragdoll::kLimbCount] = {
    {"Hips", nullptr, 0, {0, 1, 0}, "LeftUpperLeg", "RightUpperLeg", 0.12f, 0.15f, -1, JointKind::None,
     0, 0, 0, {}, 0, 0},
    {"Spine", "Chest", 0, {}, nullptr, nullptr, 0.11f, 0.11f, 0, JointKind::ConeTwist, 20, 20, 15, {}, 0, 0},
    {"Chest", "Neck", 0, {}, nullptr, nullptr, 0.13f, 0.21f, 1, JointKind::ConeTwist, 20, 20, 15, {}, 0, 0},
    {"Head", nullptr, 0.2f, {0, 1, 0}, nullptr, nullptr, 0.1f, 0.07f, 2, JointKind::ConeTwist, 40, 40, 45, {},
     0, 0},
    {"LeftUpperArm", "LeftLowerArm", 0, {}, nullptr, nullptr, 0.05f, 0.03f, 2, JointKind::ConeTwist, 80, 80,
     40, {}, 0, 0},
    {"LeftLowerArm", "LeftHand", 0.15f, {}, nullptr, nullptr, 0.045f, 0.025f, 4, JointKind::Hinge, 0, 0, 0,
     {0, 1, 0}, -5, 140},
    {"RightUpperArm", "RightLowerArm", 0, {}, nullptr, nullptr, 0.05f, 0.03f, 2, JointKind::ConeTwist, 80, 80,
     40, {}, 0, 0},
    {"RightLowerArm", "RightHand", 0.15f, {}, nullptr, nullptr, 0.045f, 0.025f, 6, JointKind::Hinge, 0, 0, 0,
     {0, -1, 0}, -5, 140},
    {"LeftUpperLeg", "LeftLowerLeg", 0, {}, nullptr, nullptr, 0.075f, 0.1f, 0, JointKind::ConeTwist, 60, 40,
     20, {}, 0, 0},
    {"LeftLowerLeg", "LeftFoot", 0.03f, {}, nullptr, nullptr, 0.06f, 0.06f, 8, JointKind::Hinge, 0, 0, 0,
     {1, 0, 0}, -5, 140},
    {"RightUpperLeg", "RightLowerLeg", 0, {}, nullptr, nullptr, 0.075f, 0.1f, 0, JointKind::ConeTwist, 60, 40,
     20, {}, 0, 0},
    {"RightLowerLeg", "RightFoot", 0.03f, {}, nullptr, nullptr, 0.06f, 0.06f, 10, JointKind::Hinge, 0, 0, 0,
     {1, 0, 0}, -5, 140},
};

// Bullet's own sleep thresholds are tuned for boxes; limbs this light come to rest a little sooner.
constexpr float kSleepLinear = 0.3f;   // m/s
constexpr float kSleepAngular = 0.6f;  // rad/s
// Limp limbs lose a little speed each step, as flesh and cloth would.
constexpr float kLimbDrag = 0.05f;
constexpr float kLimbAngularDrag = 0.6f;
// The fastest a limb keeps of the animated body's motion when it goes limp, m/s.
constexpr float kMaxCarriedSpeed = 8.0f;
// How fast the knees start to fold when the body goes limp, rad/s.
constexpr float kKneeBuckle = 2.5f;

Transform* FindBone(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name)
            return child;
        if (Transform* found = FindBone(*child, name))
            return found;
    }
    return nullptr;
}

// The rotation whose x axis is `x` (unit), with its y axis as close to `up` as it can be.
Quaternion FrameAlong(const Vector3& x, const Vector3& hintUp) {
    Vector3 up = hintUp - x * Vector3::Dot(hintUp, x);
    if (up.SqrMagnitude() < 1e-6f) {
        const Vector3 other = std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Right();
        up = other - x * Vector3::Dot(other, x);
    }
    up = up.Normalized();
    const Vector3 z = Vector3::Cross(x, up);
    // Columns x, up, z: LookRotation builds (right, up, forward) from forward and up.
    return Quaternion::LookRotation(z, up);
}

int LongestAxis(const Vector3& v) {
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    return ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
}

bool IsBodyInJoint(btRigidBody* body, const btTypedConstraint* joint) {
    if (!body)
        return false;
    for (int i = 0; i < body->getNumConstraintRefs(); ++i) {
        if (body->getConstraintRef(i) == joint)
            return true;
    }
    return false;
}

}  // namespace

Ragdoll::Ragdoll() = default;

Ragdoll::~Ragdoll() {
    DestroyJoints();
}

void Ragdoll::Describe(TypeBuilder<Ragdoll>& t) {
    t.Field("driver", &Ragdoll::m_driver);
    t.Field(
        "mass", &Ragdoll::m_mass, [](float m) { return m > 0.0f && std::isfinite(m); }, "a mass > 0 (kg)");
}

bool Ragdoll::BuildLimbs() {
    if (m_built)
        return true;
    Transform& root = GetTransform();
    std::array<Transform*, kLimbCount> bones{};
    for (size_t i = 0; i < kLimbCount; ++i) {
        bones[i] = FindBone(root, kRecipes[i].bone);
        if (!bones[i]) {
            Log::Error(Concat("physics: ragdoll of '", GetGameObject().Path(), "' has no bone '",
                              kRecipes[i].bone, "' below it; no limbs built"));
            return false;
        }
    }
    const int layer = GetGameObject().Layer();
    float shares = 0.0f;
    for (const LimbRecipe& recipe : kRecipes)
        shares += recipe.massShare;
    for (size_t i = 0; i < kLimbCount; ++i) {
        const LimbRecipe& recipe = kRecipes[i];
        Transform& bone = *bones[i];
        // The capsule's two ends in the bone's own space.
        Vector3 from, to;
        if (recipe.acrossA) {
            const Transform* a = FindBone(bone, recipe.acrossA);
            const Transform* b = FindBone(bone, recipe.acrossB);
            from = a ? a->LocalPosition() : Vector3{-0.1f, 0, 0};
            to = b ? b->LocalPosition() : Vector3{0.1f, 0, 0};
        } else {
            const Transform* end = recipe.endBone ? FindBone(bone, recipe.endBone) : nullptr;
            const Vector3 endPoint = end ? end->LocalPosition() : Vector3::Zero();
            const Vector3 direction = endPoint.SqrMagnitude() > 1e-6f ? endPoint.Normalized() : recipe.ownAxis;
            to = endPoint + direction * recipe.endExtra;
        }
        GameObject& object = bone.GetGameObject();
        object.SetLayer(layer);
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.SetDirection(LongestAxis(to - from));
        capsule.SetRadius(recipe.radius);
        capsule.SetHeight(Vector3::Distance(from, to) + 2.0f * recipe.radius);
        capsule.SetCenter((from + to) * 0.5f);
        auto& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        body.SetMass(m_mass * recipe.massShare / shares);
        body.SetDrag(kLimbDrag);
        body.SetAngularDrag(kLimbAngularDrag);
        m_limbs[i] = LimbState{bone, body, bone.LocalPosition()};
    }
    m_built = true;
    m_limp = false;
    SetLimbsInWorld(false);
    return true;
}

// Bodies first, so that each capsule joins its own limb's body rather than standing in the world alone for a
// moment; on the way out the capsules go first for the same reason.
void Ragdoll::SetLimbsInWorld(bool inWorld) {
    for (LimbState& limb : m_limbs) {
        Rigidbody* body = limb.body.Get();
        auto* capsule = body ? body->GetComponent<CapsuleCollider>() : nullptr;
        if (!body || !capsule)
            continue;
        if (inWorld) {
            body->SetSimulated(true);
            capsule->SetEnabled(true);
        } else {
            capsule->SetEnabled(false);
            body->SetSimulated(false);
        }
    }
}

// While the figure stands animated, a kinematic body on this object (a capsule round the figure, say) is its
// one presence in the world for what is thrown at it; once limp the limbs take over. Whatever is switched on
// goes first, so the hit boxes on the bones always have a body to ride on.
void Ragdoll::SetStandInInWorld(bool inWorld) {
    Rigidbody* standIn = GetGameObject().GetComponent<Rigidbody>();
    if (!standIn)
        return;
    std::vector<Collider*> colliders;
    GetGameObject().GetComponents(colliders);
    if (inWorld) {
        standIn->SetSimulated(true);
        for (Collider* collider : colliders)
            collider->SetEnabled(true);
    } else {
        for (Collider* collider : colliders)
            collider->SetEnabled(false);
        standIn->SetSimulated(false);
    }
}

void Ragdoll::TrackMotion() {
    const Vector3 position = GetTransform().Position();
    const double now = GetWorld().GetTime().fixedTime;
    if (m_trackedTime >= 0.0 && now > m_trackedTime)
        m_motion = (position - m_trackedPosition) / static_cast<float>(now - m_trackedTime);
    m_trackedPosition = position;
    m_trackedTime = now;
}

// Limbs of one body never collide with each other: the joint limits keep them apart well enough, and a
// falling body then only pays for its contacts with the world.
void Ragdoll::IgnoreSelfContacts() {
    for (size_t i = 0; i < kLimbCount; ++i) {
        for (size_t j = i + 1; j < kLimbCount; ++j) {
            btRigidBody* a = m_limbs[i].body ? m_limbs[i].body->Body() : nullptr;
            btRigidBody* b = m_limbs[j].body ? m_limbs[j].body->Body() : nullptr;
            if (a && b) {
                a->setIgnoreCollisionCheck(b, true);
                b->setIgnoreCollisionCheck(a, true);
            }
        }
    }
}

// Joint frames are taken in the skeleton's rest pose, where every bone's rotation relative to its parent is
// the one of the skeleton file (none, for the mannequin): the limits then mean the same whatever pose the
// body has when the joints are made. The pivot is the child's origin as it stands now.
void Ragdoll::CreateJoints() {
    for (size_t i = 0; i < kLimbCount; ++i) {
        const LimbRecipe& recipe = kRecipes[i];
        if (recipe.joint == JointKind::None || m_joints[i])
            continue;
        Rigidbody* child = m_limbs[i].body.Get();
        Rigidbody* parent = m_limbs[static_cast<size_t>(recipe.parent)].body.Get();
        if (!child || !parent || !child->Body() || !parent->Body())
            continue;
        const auto* capsule = child->GetComponent<CapsuleCollider>();
        const Vector3 along = capsule && capsule->Center().SqrMagnitude() > 1e-8f ? capsule->Center().Normalized()
                                                                                    : Vector3::Up();
        Quaternion basis;
        if (recipe.joint == JointKind::ConeTwist) {
            // x is the twist axis, along the child limb.
            basis = FrameAlong(along, Vector3::Forward());
        } else {
            // z is the hinge axis; x runs along the child limb. Bullet counts a hinge's angle as the turn of
            // the first body against the second, so the axis is reversed for bending to count positive.
            const Vector3 hinge = recipe.hingeAxis * -1.0f;
            const Vector3 x = (along - hinge * Vector3::Dot(along, hinge)).Normalized();
            basis = Quaternion::LookRotation(hinge, Vector3::Cross(hinge, x));
        }
        const Vector3 pivotInParent = parent->Rotation().Inverse() * (child->Position() - parent->Position());
        const btTransform frameInChild = ToBullet(basis, Vector3::Zero());
        const btTransform frameInParent = ToBullet(basis, pivotInParent);
        std::unique_ptr<btTypedConstraint> joint;
        if (recipe.joint == JointKind::ConeTwist) {
            auto cone = std::make_unique<btConeTwistConstraint>(*parent->Body(), *child->Body(), frameInParent,
                                                                frameInChild);
            cone->setLimit(recipe.swing1 * Mathf::kDeg2Rad, recipe.swing2 * Mathf::kDeg2Rad,
                           recipe.twist * Mathf::kDeg2Rad, 0.9f, 0.3f, 1.0f);
            joint = std::move(cone);
        } else {
            auto hingeJoint = std::make_unique<btHingeConstraint>(*parent->Body(), *child->Body(), frameInParent,
                                                                  frameInChild);
            hingeJoint->setLimit(recipe.hingeLow * Mathf::kDeg2Rad, recipe.hingeHigh * Mathf::kDeg2Rad, 0.9f,
                                 0.3f, 1.0f);
            joint = std::move(hingeJoint);
        }
        GetWorld().System<PhysicsWorld>().BulletWorld().addConstraint(joint.get(), true);
        m_joints[i] = std::move(joint);
    }
}

// A joint stays in Bullet only while both its bodies do (PhysicsWorld removes a body's joints with it), so
// it is taken out here only when it is still referenced by both.
void Ragdoll::DestroyJoints() {
    for (size_t i = 0; i < kLimbCount; ++i) {
        if (!m_joints[i])
            continue;
        btTypedConstraint* joint = m_joints[i].get();
        Rigidbody* child = m_limbs[i].body.Get();
        Rigidbody* parent = m_limbs[static_cast<size_t>(kRecipes[i].parent)].body.Get();
        const bool inWorld = child && parent && IsBodyInJoint(child->Body(), joint) &&
                             IsBodyInJoint(parent->Body(), joint) && &joint->getRigidBodyA() == parent->Body();
        if (inWorld) {
            if (PhysicsWorld* physics = GetWorld().FindSystem<PhysicsWorld>())
                physics->BulletWorld().removeConstraint(joint);
        }
        m_joints[i].reset();
    }
}

void Ragdoll::Awake() {
    if (!IsEnabled())
        SetStandInInWorld(false);
}

void Ragdoll::OnEnable() {
    if (!m_limp)
        SetStandInInWorld(true);
}

void Ragdoll::OnDisable() {
    SetStandInInWorld(false);
}

void Ragdoll::Start() {
    BuildLimbs();
}

void Ragdoll::FixedUpdate() {
    if (!m_built && !BuildLimbs())
        return;
    FollowDriver();
    if (!m_limp) {
        TrackMotion();
        return;
    }
    // Bodies leave the world with their objects (and take their joints with them); rebuild what is missing.
    bool rejoin = false;
    for (size_t i = 0; i < kLimbCount; ++i) {
        if (m_joints[i] && !IsBodyInJoint(m_limbs[i].body ? m_limbs[i].body->Body() : nullptr, m_joints[i].get())) {
            m_joints[i].reset();
            rejoin = true;
        }
    }
    if (rejoin) {
        CreateJoints();
        IgnoreSelfContacts();
    }
}

void Ragdoll::FollowDriver() {
    if (!m_built && !BuildLimbs())
        return;
    const Behaviour* driver = m_driver.Get();
    SetLimp(!driver || !driver->IsActiveAndEnabled());
}

void Ragdoll::OnDestroy() {
    DestroyJoints();
}

void Ragdoll::SetLimp(bool limp) {
    if (limp == m_limp)
        return;
    m_limp = limp;
    if (!limp) {
        DestroyJoints();
        SetStandInInWorld(true);
        SetLimbsInWorld(false);
        for (LimbState& limb : m_limbs) {
            if (limb.bone)
                limb.bone->SetLocalPosition(limb.restPosition);
            if (Rigidbody* body = limb.body.Get())
                body->SetIsKinematic(true);
        }
        m_trackedTime = -1.0;
        m_motion = Vector3::Zero();
        return;
    }
    // The limbs join the world where the animation left the bones, moving as the body moved.
    for (LimbState& limb : m_limbs) {
        if (Rigidbody* body = limb.body.Get())
            body->SetIsKinematic(false);
    }
    SetLimbsInWorld(true);
    SetStandInInWorld(false);
    IgnoreSelfContacts();
    CreateJoints();
    const Vector3 carried = m_motion.Magnitude() > kMaxCarriedSpeed ? m_motion.Normalized() * kMaxCarriedSpeed
                                                                    : m_motion;
    for (LimbState& limb : m_limbs) {
        Rigidbody* body = limb.body.Get();
        if (!body || !body->Body())
            continue;
        body->Body()->setSleepingThresholds(kSleepLinear, kSleepAngular);
        body->SetVelocity(carried);
        // Knees give way: a body balanced on straight legs would otherwise stand on.
        if (&limb == &m_limbs[static_cast<size_t>(Limb::LeftLowerLeg)] ||
            &limb == &m_limbs[static_cast<size_t>(Limb::RightLowerLeg)]) {
            body->AddTorque(limb.bone->Parent()->Rotation() * Vector3::Right() * kKneeBuckle,
                            ForceMode::VelocityChange);
        }
    }
}

Rigidbody* Ragdoll::LimbBody(Limb limb) const {
    return m_limbs[static_cast<size_t>(limb)].body.Get();
}

Vector3 Ragdoll::PelvisVelocity() const {
    const Rigidbody* pelvis = LimbBody(Limb::Pelvis);
    return pelvis ? pelvis->Velocity() : Vector3::Zero();
}

void Ragdoll::AddVelocity(const Vector3& velocity) {
    if (!m_limp)
        return;
    for (LimbState& limb : m_limbs) {
        if (Rigidbody* body = limb.body.Get())
            body->AddForce(velocity, ForceMode::VelocityChange);
    }
}

}  // namespace sky
