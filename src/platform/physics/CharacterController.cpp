#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

// The nearest solid hit of the capsule sweep: not itself, not a trigger, nothing it is moving away from
// (a sweep starting in contact would otherwise pin the capsule), and only layers its own layer collides with.
class CapsuleSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CapsuleSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self, int group,
                 int mask)
        : ClosestConvexResultCallback(from, to), m_self(self), m_direction((to - from).normalized()) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = mask;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        if (object == m_self || !object->hasContactResponse())
            return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(m_direction) >= 0.0f)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* m_self;
    btVector3 m_direction;
};

// The nearest solid surface along a ray, ignoring the controller itself and triggers.
class SolidRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, int group, int mask)
        : ClosestRayResultCallback(from, to), m_self(self) {
        m_flags |= kPreciseRayFlags;
        m_collisionFilterGroup = group;
        m_collisionFilterMask = mask;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        if (object == m_self || !object->hasContactResponse())
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* m_self;
};

// Slack on the step height test, metres.
constexpr float kLedgeTolerance = 0.02f;

Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    auto nonNegative = [](float v) { return v >= 0.0f; };
    t.Field("height", &CharacterController::m_height, nonNegative, "a height >= 0");
    t.Field("radius", &CharacterController::m_radius, nonNegative, "a radius >= 0");
    t.Field("stepOffset", &CharacterController::m_stepOffset, nonNegative, "a step offset >= 0");
    t.Field(
        "slopeLimit", &CharacterController::m_slopeLimit, [](float v) { return v >= 0.0f && v <= 90.0f; },
        "a slope limit 0..90 (degrees)");
    t.Field(
        "skinWidth", &CharacterController::m_skinWidth, [](float v) { return v > 0.0f; }, "a skin width > 0");
}

void CharacterController::SetHeight(float height) {
    if (PhysicsWorld::RefuseNonFinite({height, 0, 0}, "controller height", GetGameObject()))
        return;
    m_height = std::fabs(height);
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    if (PhysicsWorld::RefuseNonFinite({radius, 0, 0}, "controller radius", GetGameObject()))
        return;
    m_radius = std::fabs(radius);
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float slopeLimit) {
    m_slopeLimit = Mathf::Clamp(slopeLimit, 0.0f, 90.0f);
}

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(const Vector3& lossyScale) const {
    const float across = std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.z));
    const float radius = m_radius * across;
    return std::make_unique<btCapsuleShape>(radius,
                                            std::max(0.0f, m_height * std::fabs(lossyScale.y) - 2 * radius));
}

bool CharacterController::IsWalkable(const Vector3& normal) const {
    return normal.y >= std::cos(m_slopeLimit * Mathf::kDeg2Rad) - 1e-4f;
}

CharacterController::SweepResult CharacterController::Sweep(const Vector3& from,
                                                            const Vector3& motion) const {
    SweepResult result;
    const float length = motion.Magnitude();
    if (length < kMinMove)
        return result;
    const Vector3 direction = motion / length;
    // Sweep one skin further than asked so that a surface within the skin counts as touched.
    const btVector3 start = ToBullet(from);
    const btVector3 end = ToBullet(from + direction * (length + m_skinWidth));
    const btBroadphaseProxy* proxy = BulletObject()->getBroadphaseHandle();
    CapsuleSweep sweep(start, end, BulletObject(), proxy->m_collisionFilterGroup,
                       proxy->m_collisionFilterMask);
    const btQuaternion identity = btQuaternion::getIdentity();
    Physics()->BulletWorld().convexSweepTest(static_cast<const btConvexShape*>(BulletShape()),
                                             btTransform(identity, start), btTransform(identity, end), sweep);
    result.distance = length;
    if (!sweep.hasHit())
        return result;
    result.hit = true;
    result.normal = FromBullet(sweep.m_hitNormalWorld).Normalized();
    result.point = FromBullet(sweep.m_hitPointWorld);
    result.distance =
        std::clamp(sweep.m_closestHitFraction * (length + m_skinWidth) - m_skinWidth, 0.0f, length);
    return result;
}

// A capsule resting on an edge gets the edge's rounded normal. The edge is a step being climbed when it lies
// no higher than the step offset above where the feet started and the surface below the capsule's centre is
// walkable (the floor it comes from or the ledge top); on a steep slope that surface is the slope itself.
bool CharacterController::IsGround(const Vector3& center, const SweepResult& hit, float feetBefore) const {
    if (IsWalkable(hit.normal))
        return true;
    if (hit.point.y > feetBefore + m_stepOffset + kLedgeTolerance)
        return false;
    const btBroadphaseProxy* proxy = BulletObject()->getBroadphaseHandle();
    const btVector3 from = ToBullet(center);
    const btVector3 to(center.x, feetBefore - m_stepOffset - kLedgeTolerance, center.z);
    SolidRay ray(from, to, BulletObject(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    Physics()->BulletWorld().rayTest(from, to, ray);
    return ray.hasHit() && IsWalkable(FromBullet(ray.m_hitNormalWorld));
}

// Each blocked part of the motion continues along the surface it hit. Walls take away the vertical part of
// the slide so that pushing into a wall never lifts the capsule; walkable ground keeps it.
Vector3 CharacterController::Slide(Vector3 position, Vector3 motion) {
    for (int i = 0; i < kSlideIterations && motion.Magnitude() >= kMinMove; ++i) {
        const SweepResult sweep = Sweep(position, motion);
        const float length = motion.Magnitude();
        position += motion * (sweep.distance / length);
        if (!sweep.hit)
            break;
        m_flags = m_flags | (IsWalkable(sweep.normal) ? CollisionFlags::Below : CollisionFlags::Sides);
        Vector3 rest = Vector3::ProjectOnPlane(motion * (1.0f - sweep.distance / length), sweep.normal);
        if (!IsWalkable(sweep.normal))
            rest.y = std::min(rest.y, 0.0f);
        motion = rest;
    }
    return position;
}

// Three passes, as climbing a ledge needs: up by the step offset (when standing and walking), across with
// sliding, then down by the step taken plus any downward motion, which finds the ground.
CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsInWorld() || PhysicsWorld::RefuseNonFinite(motion, "controller motion", GetGameObject())) {
        return CollisionFlags::None;
    }
    Transform& transform = GetTransform();
    const Vector3 offset = transform.Rotation() * ScaledCenter();
    const Vector3 start = transform.Position() + offset;
    const float feetBefore = start.y - Height() * 0.5f * std::fabs(transform.LossyScale().y);
    const Vector3 across = Horizontal(motion);
    const bool climbs = m_isGrounded && across.SqrMagnitude() > kMinMove * kMinMove;
    m_flags = CollisionFlags::None;

    // Up: the motion's own rise plus the step.
    const float rise = std::max(motion.y, 0.0f);
    const float lift = rise + (climbs ? m_stepOffset : 0.0f);
    const SweepResult up = Sweep(start, {0.0f, lift, 0.0f});
    if (up.hit && rise > 0.0f && up.distance < rise)
        m_flags = m_flags | CollisionFlags::Above;
    const float stepTaken = std::max(0.0f, up.distance - rise);
    Vector3 position = start + Vector3{0.0f, up.distance, 0.0f};

    position = Slide(position, across);

    // Down: undo the step and apply the motion's own fall. Ground stops it; anything steeper makes it slide.
    const float drop = stepTaken + std::max(-motion.y, 0.0f);
    const SweepResult down = Sweep(position, {0.0f, -drop, 0.0f});
    if (!down.hit) {
        position.y -= down.distance;
    } else if (IsGround(position - Vector3{0.0f, down.distance, 0.0f}, down, feetBefore)) {
        position.y -= down.distance;
        m_flags = m_flags | CollisionFlags::Below;
    } else {
        position = Slide(position, {0.0f, -drop, 0.0f});
    }
    if (drop < kMinMove && m_isGrounded && !HasAny(m_flags, CollisionFlags::Below)) {
        // No downward motion: stay grounded only while ground is still within the skin.
        const SweepResult probe = Sweep(position, {0.0f, -m_skinWidth, 0.0f});
        if (probe.hit && IsGround(position, probe, feetBefore))
            m_flags = m_flags | CollisionFlags::Below;
    }

    transform.SetPosition(position - offset);
    Physics()->SyncCollider(*this);
    const float step = GetWorld().GetTime().DeltaTime();
    m_velocity = step > 0.0f ? (position - start) / step : Vector3::Zero();
    m_isGrounded = HasAny(m_flags, CollisionFlags::Below);
    return m_flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float step = GetWorld().GetTime().DeltaTime();
    const float gravity = Physics() ? Physics()->Gravity().y : PhysicsWorld::kDefaultGravity.y;
    m_fallSpeed = m_isGrounded ? gravity * step : m_fallSpeed + gravity * step;
    Move(Vector3{speed.x, m_fallSpeed, speed.z} * step);
    return m_isGrounded;
}

}  // namespace sky
