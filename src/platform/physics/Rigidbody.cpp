/*
 * Keeps a body's settings in plain members and mirrors them into a Bullet body while one exists.
 * Setters store the value first and touch Bullet only when IsSimulated(), which asks whether
 * m_body exists, while m_simulated is the wish to take part. Attaching or detaching a collider
 * runs RebuildCompound, which goes on to ApplyMassAndInertia, and that ends with the constraints
 * and gravity. Transform version numbers tell moves made elsewhere from the poses
 * WritePoseToTransform writes itself.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// Single-bit flags only: Write lists a combined mask such as FreezeRotation as its three axes, and
// Read joins them again.
constexpr std::pair<RigidbodyConstraints, const char*> kConstraintNames[] = {
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
};

// Bullet damps with v × (1 − d)^step; our drag is v × max(0, 1 − drag × step) at the fixed step.
btScalar BulletDamping(float drag) {
    // With a step of 0.02 s, for example, a drag of 5 keeps 0.9 of the velocity per step, so the
    // damping is 1 − 0.9^50, about 0.995. A drag of 1 / step or more keeps nothing and gives 1.
    const float kept = std::max(0.0f, 1.0f - drag * Time::kFixedDeltaTime);
    return 1.0f - std::pow(kept, 1.0f / Time::kFixedDeltaTime);
}

btVector3 FreeAxes(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    // The result is multiplied into velocities: 0 on a frozen axis, 1 on a free one.
    return {HasAll(set, x) ? 0.0f : 1.0f, HasAll(set, y) ? 0.0f : 1.0f, HasAll(set, z) ? 0.0f : 1.0f};
}

// A body without colliders still needs an inertia; that of a 1 m box of its mass is as good as any.
btVector3 FallbackInertia(float mass) {
    // A box's inertia about an axis is m / 12 × the sum of its other two sides squared; with 1 m
    // sides that is m / 6.
    return btVector3(1, 1, 1) * (mass / 6.0f);
}

// The inertia of a solid box filling the shape's bounding box (what Bullet gives a compound), so a body's
// inertia is the same whether its one collider is wrapped in a compound or not.
btVector3 BoundingBoxInertia(const btCollisionShape& shape, float mass) {
    btVector3 low;
    btVector3 high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    const btScalar x2 = size.x() * size.x();
    const btScalar y2 = size.y() * size.y();
    const btScalar z2 = size.z() * size.z();
    // A 2 × 1 × 4 m box of 12 kg gives (1 + 16, 4 + 16, 4 + 1) = (17, 20, 5). Only the size
    // counts, not how far the box lies from the body's origin.
    return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / 12.0f);
}

}  // namespace

bool FieldCodec<RigidbodyConstraints>::Read(const nlohmann::json& j, RigidbodyConstraints& out,
                                            ReadContext& ctx) {
    if (j.is_number()) {
        // A number is the mask itself, whole: 2^32 + 2 is no mask, not FreezePositionX.
        constexpr auto kAll = static_cast<int64_t>(RigidbodyConstraints::FreezeAll);
        int64_t bits = 0;
        // The range check alone is not enough, as bit 0 belongs to no flag: 3 lies within 0..126,
        // but 3 & ~126 leaves 1 and is refused.
        if (!JsonWholeNumber(j, 0, kAll, bits) || (bits & ~kAll) != 0)
            return ctx.Fail("a constraint mask made of the bits of FreezeAll (126), or a list of names", j);
        out = static_cast<RigidbodyConstraints>(bits);
        return true;
    }
    if (!j.is_array())
        return ctx.Fail(kName, j);
    // Gathered apart from `out`, which keeps its old value if a later name is refused. An empty
    // list gives None, and a repeated name changes nothing.
    RigidbodyConstraints result = RigidbodyConstraints::None;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(ctx, i);
        // The match is exact, including case; an element that is not a string equals no name and
        // is refused as well.
        const auto* found = std::find_if(std::begin(kConstraintNames), std::end(kConstraintNames),
                                         [&](const auto& entry) { return j[i] == entry.second; });
        if (found == std::end(kConstraintNames)) {
            return ctx.Fail("one of FreezePositionX/Y/Z, FreezeRotationX/Y/Z", j[i]);
        }
        result = result | found->first;
    }
    out = result;
    return true;
}

nlohmann::json FieldCodec<RigidbodyConstraints>::Write(RigidbodyConstraints v, WriteContext&) {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [flag, name] : kConstraintNames) {
        if (HasAll(v, flag))
            names.push_back(name);
    }
    return names;
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (m_physics)
        m_physics->RemoveBody(*this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    // NaN fails these comparisons too, so each check refuses it without a separate test.
    t.Field(
        "mass", &Rigidbody::m_mass, [](float m) { return m > 0.0f; }, "a mass > 0 (kg)");
    t.Field(
        "drag", &Rigidbody::m_drag, [](float d) { return d >= 0.0f; }, "a drag >= 0");
    t.Field(
        "angularDrag", &Rigidbody::m_angularDrag, [](float d) { return d >= 0.0f; }, "an angular drag >= 0");
    t.Field("useGravity", &Rigidbody::m_useGravity);
    t.Field("isKinematic", &Rigidbody::m_isKinematic);
    t.Field("constraints", &Rigidbody::m_constraints);
    t.Operation("Sleep", &Rigidbody::Sleep);
    t.Operation("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
    // A body switched off by SetSimulated stays out here; SetSimulated(true) adds it later.
    if (m_simulated)
        GetWorld().System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_physics)
        m_physics->RemoveBody(*this);
}

bool Rigidbody::RefuseNonFinite(const Vector3& value, const char* what) const {
    return PhysicsWorld::RefuseNonFinite(value, what, GetGameObject());
}

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN is caught along with zero and negative values. The old
    // mass stays in force after a refusal.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error(
            Concat("physics: mass of '", GetGameObject().Path(), "' is ", mass, "; expected a number > 0"));
        return;
    }
    m_mass = mass;
    if (IsSimulated())
        ApplyMassAndInertia();
}

void Rigidbody::SetDrag(float drag) {
    // std::max returns its first argument when the comparison fails, so NaN becomes 0 just as a
    // negative drag does.
    m_drag = std::max(0.0f, drag);
    if (IsSimulated()) {
        // Bullet sets both dampings in one call, so the unchanged angular one has to be passed
        // again.
        m_body->setDamping(BulletDamping(m_drag), BulletDamping(m_angularDrag));
        m_body->activate(true);
    }
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    m_angularDrag = std::max(0.0f, angularDrag);
    if (IsSimulated()) {
        m_body->setDamping(BulletDamping(m_drag), BulletDamping(m_angularDrag));
        m_body->activate(true);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    if (IsSimulated())
        ApplyGravity();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    // Without this return, setting the same value again would wake a sleeping body through
    // ApplyMassAndInertia.
    if (isKinematic == m_isKinematic)
        return;
    m_isKinematic = isKinematic;
    if (!IsSimulated())
        return;
    ApplyMassAndInertia();
    m_physics->RefilterBody(*this);
}

void Rigidbody::SetSimulated(bool simulated) {
    if (simulated == m_simulated)
        return;
    // Stored even when the object is inactive: OnEnable reads it when the object comes back.
    m_simulated = simulated;
    if (!simulated) {
        if (m_physics)
            m_physics->RemoveBody(*this);
    } else if (IsActiveAndEnabled()) {
        GetWorld().System<PhysicsWorld>().AddBody(*this);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    if (IsSimulated())
        ApplyConstraints();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    const auto rotation = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    const auto bits = static_cast<uint32_t>(m_constraints);
    // Position bits survive both ways: FreezePositionY (4) becomes 4 | 112 = 116 when freezing and
    // 4 again when freeing.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? bits | rotation : bits & ~rotation));
}

Vector3 Rigidbody::Velocity() const {
    return IsSimulated() ? FromBullet(m_body->getLinearVelocity()) : Vector3::Zero();
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!IsSimulated() || RefuseNonFinite(velocity, "velocity"))
        return;
    // Bullet stores a velocity as given, so the factor must be applied here: with FreezePositionY,
    // (3, 2, 0) becomes (3, 0, 0).
    m_body->setLinearVelocity(ToBullet(velocity) * m_body->getLinearFactor());
    m_body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return IsSimulated() ? FromBullet(m_body->getAngularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!IsSimulated() || RefuseNonFinite(angularVelocity, "angular velocity"))
        return;
    m_body->setAngularVelocity(ToBullet(angularVelocity) * m_body->getAngularFactor());
    m_body->activate(true);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (RefuseNonFinite(position, "position"))
        return;
    // The transform moves even without a Bullet body; with one, the body is brought along now and
    // not at the next step.
    GetTransform().SetPosition(position);
    if (IsSimulated())
        m_physics->SyncBody(*this);
}

Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (!rotation.IsFinite()) {
        Log::Error(Concat("physics: rotation of '", GetGameObject().Path(), "' is not finite; ignored"));
        return;
    }
    GetTransform().SetRotation(rotation);
    if (IsSimulated())
        m_physics->SyncBody(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!IsSimulated() || m_isKinematic || RefuseNonFinite(force, "force"))
        return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            m_body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides the summed force by the mass in the step, so multiplying first
            // cancels it: 3 m/s² on 4 kg is applied as 12 N and still gives 3 m/s².
            m_body->applyCentralForce(f * m_mass);
            break;
        case ForceMode::Impulse:
            m_body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bypasses Bullet's impulse call, which would divide by mass, and so must apply the
            // frozen axes itself.
            m_body->setLinearVelocity(m_body->getLinearVelocity() + f * m_body->getLinearFactor());
            break;
    }
    m_body->activate(true);
}

// Accelerations and velocity changes ignore mass, so they go through the inertia tensor (world space).
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    // A kinematic body has a zero inverse inertia tensor, which the Acceleration case below could
    // not invert.
    if (!IsSimulated() || m_isKinematic || RefuseNonFinite(torque, "torque"))
        return;
    const btVector3 t = ToBullet(torque);
    const btMatrix3x3& invInertia = m_body->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            m_body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The step multiplies torque by the inverse inertia, so multiplying by the inertia
            // first leaves the requested angular acceleration.
            m_body->applyTorque(invInertia.inverse() * t);
            break;
        case ForceMode::Impulse:
            m_body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            m_body->setAngularVelocity(m_body->getAngularVelocity() + t * m_body->getAngularFactor());
            break;
    }
    m_body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(Rotation() * torque, mode);
}

void Rigidbody::Sleep() {
    // Kinematic bodies are left out because they are held in DISABLE_DEACTIVATION, a state
    // setActivationState does not leave.
    if (IsSimulated() && !m_isKinematic)
        m_body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (IsSimulated())
        m_body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return IsSimulated() && m_body->getActivationState() == ISLAND_SLEEPING;
}

// Kinematic bodies have infinite mass for Bullet; dynamic ones take the compound's inertia.
void Rigidbody::ApplyMassAndInertia() {
    // Read before setMassProps and written back before it too. Bullet sets its static flag for
    // zero mass and clears it otherwise, so writing these old flags afterwards would leave a body
    // that turns dynamic marked static.
    int flags = m_body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (m_isKinematic) {
        m_body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setMassProps(0.0f, btVector3(0, 0, 0));
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
        // Keeps Bullet from putting the body to sleep while it follows its transform.
        m_body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        m_body->setCollisionFlags(flags);
        btVector3 inertia = FallbackInertia(m_mass);
        // An empty compound has no extent to measure, so it keeps the fallback.
        if (HasDirectShape() || m_compound->getNumChildShapes() > 0)
            inertia = BoundingBoxInertia(*m_body->getCollisionShape(), m_mass);
        m_body->setMassProps(m_mass, inertia);
        // Forced, because a plain activation cannot end the DISABLE_DEACTIVATION left from a
        // kinematic spell.
        m_body->forceActivationState(ACTIVE_TAG);
        m_body->activate(true);
    }
    // Refreshes the world-space inverse inertia, which AddTorque may read before the next step.
    // Gravity comes after the mass because Bullet's setGravity turns the acceleration into a force
    // with the current mass.
    m_body->updateInertiaTensor();
    ApplyConstraints();
    ApplyGravity();
}

void Rigidbody::ApplyConstraints() {
    using C = RigidbodyConstraints;
    const btVector3 linear =
        FreeAxes(m_constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular =
        FreeAxes(m_constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    m_body->setLinearFactor(linear);
    m_body->setAngularFactor(angular);
    // Stops motion already under way on a newly frozen axis: (2, -3, 1) with FreezePositionY
    // becomes (2, 0, 1).
    m_body->setLinearVelocity(m_body->getLinearVelocity() * linear);
    m_body->setAngularVelocity(m_body->getAngularVelocity() * angular);
    m_body->activate(true);
}

void Rigidbody::ApplyGravity() {
    // The world's gravity is read through m_physics, so that must be set before a dynamic body
    // with gravity gets here.
    const bool pulled = m_useGravity && !m_isKinematic;
    m_body->setGravity(pulled ? ToBullet(m_physics->Gravity()) : btVector3(0, 0, 0));
    m_body->activate(true);
}

void Rigidbody::AttachCollider(Collider& collider) {
    // Nothing looks for duplicates: a collider attached twice would become two children.
    m_colliders.push_back(&collider);
    RebuildCompound();
}

void Rigidbody::DetachCollider(Collider& collider) {
    // Later colliders move down one index, so the compound must be rebuilt for its child indices
    // to match the list again.
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), &collider), m_colliders.end());
    RebuildCompound();
}

bool Rigidbody::HasDirectShape() const {
    return m_body && m_body->getCollisionShape() != m_compound.get();
}

// Child i of the new compound is m_colliders[i], placed relative to the body's own pose. Bullet collides a
// shape faster bare than as the one child of a compound, so a single convex collider with no offset from the
// body goes in as it is.
void Rigidbody::RebuildCompound() {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(m_colliders.size()));
    // A lone collider on a child object still gets a compound, since the child can move relative
    // to the body and a bare shape has no offset to update.
    const bool direct = m_colliders.size() == 1 && &m_colliders[0]->GetGameObject() == &GetGameObject() &&
                        m_colliders[0]->ScaledCenter() == Vector3::Zero() && m_colliders[0]->m_shape->isConvex();
    if (!direct) {
        const btTransform bodyPose = m_body->getWorldTransform();
        for (Collider* collider : m_colliders) {
            // The offset is the collider's pose seen from the body: with an unrotated body at x =
            // 10 and a collider at x = 12, the child sits at x = 2.
            compound->addChildShape(bodyPose.inverse() * PhysicsWorld::ShapePose(*collider),
                                    collider->m_shape.get());
        }
    }
    // The body must point at its new shape before the next line frees the old compound. In the
    // direct case the empty compound is kept all the same, and HasDirectShape compares against it.
    m_body->setCollisionShape(direct ? m_colliders[0]->m_shape.get() : compound.get());
    m_compound = std::move(compound);
    if (m_physics)
        m_physics->ShapeReplaced(*m_body);
    // Has to follow the shape change, as the inertia is measured from the body's current shape.
    ApplyMassAndInertia();
}

// A child that moved on its own gets a new offset; one whose scale changed gets a new shape, and then the
// whole compound is rebuilt (the old shapes stay alive until the compound no longer points at them).
bool Rigidbody::RefreshChildOffsets() {
    bool moved = false;
    // Holds replaced shapes until the function returns: the old compound still points at them, and
    // updateChildTransform below reads their bounds.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    const btTransform inverseBody = m_body->getWorldTransform().inverse();
    for (size_t i = 0; i < m_colliders.size(); ++i) {
        Collider& collider = *m_colliders[i];
        const uint32_t version = collider.GetTransform().Version();
        // An unchanged version means no move and no new scale since the last look, so the collider
        // costs nothing more.
        if (version == collider.m_seenVersion)
            continue;
        collider.m_seenVersion = version;
        const Vector3 scale = collider.GetTransform().LossyScale();
        if (scale != collider.m_builtScale) {
            retired.push_back(std::move(collider.m_shape));
            collider.m_shape = collider.CreateShape(scale);
            collider.m_builtScale = scale;
        }
        if (HasDirectShape())
            continue;  // it is the body's own shape: it moves with the body
        // `false` puts off recomputing the compound's bounds, which is then done once after the
        // loop.
        m_compound->updateChildTransform(static_cast<int>(i), inverseBody * PhysicsWorld::ShapePose(collider),
                                         false);
        moved = true;
    }
    if (!retired.empty()) {
        // Places every child afresh and measures the bounds as it adds them, so the recalculation
        // below is not needed as well.
        RebuildCompound();
    } else if (moved) {
        m_compound->recalculateLocalAabb();
    }
    return moved;
}

void Rigidbody::WritePoseToTransform() {
    const btTransform& pose = m_body->getWorldTransform();
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Taken after the write, so that the body's own pose is not mistaken for a teleport.
    m_seenVersion = transform.Version();
    // The children moved with the body; their offsets in the compound are unchanged.
    for (Collider* collider : m_colliders)
        collider->m_seenVersion = collider->GetTransform().Version();
}

}  // namespace sky
