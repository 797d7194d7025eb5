// The physics queries: rays, swept spheres and overlaps, and the Bullet callbacks that filter their results.
//
// Rays against boxes (every building, street and crate) use an exact test of our own: Bullet's default convex
// ray test drifts by centimetres on large boxes, and its GJK cast can miss a ray running down the seam where
// two boxes meet, and costs several times more. Other shapes use the GJK cast.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace sky {

namespace {

// Accepts what a query's mask and trigger switch let through, per collider (compound children included).
struct QueryFilter {
    LayerMask mask;
    QueryTriggers triggers;

    Collider* Accept(const btCollisionObject& object, int childIndex) const {
        Collider* collider = PhysicsWorld::ColliderOf(object, childIndex);
        if (!collider)
            return nullptr;
        if (triggers == QueryTriggers::Ignore && collider->IsTrigger())
            return nullptr;
        return mask.Contains(collider->GetGameObject().Layer()) ? collider : nullptr;
    }

    // Whether any collider of the proxy's object can pass, asked before the narrow phase: a swept sphere
    // that starts inside a shape the mask drops (the hero's own capsule, for his ground sweeps) costs a
    // penetration solve of thousands of instructions only for Accept to throw the result away.
    bool MightAccept(const btBroadphaseProxy& proxy) const {
        const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const btCollisionShape* shape = object.getCollisionShape();
        if (!shape || !shape->isCompound())
            return Accept(object, -1) != nullptr;
        const int children = static_cast<const btCompoundShape*>(shape)->getNumChildShapes();
        for (int child = 0; child < children; ++child) {
            if (Accept(object, child))
                return true;
        }
        return false;
    }
};

int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// A query belongs to no layer: Bullet's default needsCollision would hold it to the Default layer's row of
// the collision matrix and miss every layer that ignores Default. The query's own mask decides: in
// needsCollision for whole objects, in Accept for each collider hit.
class NearestRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    NearestRay(const btVector3& from, const btVector3& to, QueryFilter filter)
        : ClosestRayResultCallback(from, to), m_filter(filter) {
        m_flags |= kPreciseRayFlags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.MightAccept(*proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* collider =
            m_filter.Accept(*result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (!collider)
            return m_closestHitFraction;
        m_collider = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    Collider* m_collider = nullptr;

private:
    QueryFilter m_filter;
};

class NearestSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    NearestSweep(const btVector3& from, const btVector3& to, QueryFilter filter)
        : ClosestConvexResultCallback(from, to), m_filter(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.MightAccept(*proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* collider =
            m_filter.Accept(*result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (!collider)
            return m_closestHitFraction;
        m_collider = collider;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    Collider* m_collider = nullptr;

private:
    QueryFilter m_filter;
};

// Collects every accepted collider touching the probe (a collider with several points appears repeatedly).
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& probe, QueryFilter filter, std::vector<Collider*>& results)
        : m_probe(probe), m_filter(filter), m_results(results) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_filter.MightAccept(*proxy); }

    btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                             int index0, const btCollisionObjectWrapper* wrap1, int /*part1*/,
                             int index1) override {
        const bool probeIs0 = wrap0->getCollisionObject() == &m_probe;
        const btCollisionObject& other = *(probeIs0 ? wrap1 : wrap0)->getCollisionObject();
        if (Collider* collider = m_filter.Accept(other, probeIs0 ? index1 : index0))
            m_results.push_back(collider);
        return 0;
    }

private:
    const btCollisionObject& m_probe;
    QueryFilter m_filter;
    std::vector<Collider*>& m_results;
};

// Non-finite input never reaches Bullet; a zero direction has nothing to hit.
bool UsableQuery(const char* query, const Vector3& origin, const Vector3& direction, float maxDistance,
                 Vector3& unit) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Log::Error(Concat("physics: ", query, " refused: origin (", origin.x, ", ", origin.y, ", ", origin.z,
                          "), direction (", direction.x, ", ", direction.y, ", ", direction.z,
                          ") or distance ", maxDistance, " is not finite"));
        return false;
    }
    unit = direction.Normalized();
    return unit != Vector3::Zero() && maxDistance > 0.0f;
}


// Where a segment (from + t × (to − from), t in 0..1) enters a box at `pose`: the slab test, exact up to float
// rounding. A segment starting inside does not hit the box, except within `skin` of the face it heads into
// (where a resting body's contact sits): that face is hit at once, as Bullet's own ray test does.
bool EnterBox(const btTransform& pose, const btVector3& halfExtents, btScalar skin, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 origin = pose.invXform(from);
    const btVector3 delta = pose.getBasis().transpose() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = BT_LARGE_FLOAT;
    int enterAxis = -1;
    btScalar enterSide = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar o = origin[axis];
        const btScalar d = delta[axis];
        const btScalar h = halfExtents[axis];
        if (std::fabs(d) < SIMD_EPSILON) {
            if (o < -h || o > h)
                return false;  // parallel to this slab and outside it
            continue;
        }
        btScalar near = (-h - o) / d;
        btScalar far = (h - o) / d;
        btScalar side = -1;  // moving up the axis, it enters through the face on the negative side
        if (near > far) {
            std::swap(near, far);
            side = 1;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSide = side;
        }
        exit = std::min(exit, far);
    }
    if (enterAxis < 0 || enter > exit || enter > 1 || exit < 0)
        return false;
    if (enter < 0) {
        const btScalar depth = halfExtents[enterAxis] + enterSide * -origin[enterAxis];
        if (depth > skin)
            return false;
        enter = 0;
    }
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSide;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

bool IsBox(const btCollisionShape& shape) {
    return shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

bool AllChildrenAreBoxes(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!IsBox(*compound.getChildShape(i)))
            return false;
    }
    return true;
}

// Walks the objects whose bounds the ray crosses (as Bullet's own ray test does) and tests each: boxes and
// compounds of boxes exactly, anything else with Bullet's test of the shape.
class RayCaster final : public btBroadphaseRayCallback {
public:
    RayCaster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : m_from(from), m_to(to), m_result(result) {
        m_fromPose.setIdentity();
        m_fromPose.setOrigin(from);
        m_toPose.setIdentity();
        m_toPose.setOrigin(to);
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_result.m_closestHitFraction == 0)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!m_result.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (IsBox(shape)) {
            TestBox(*object, static_cast<const btBoxShape&>(shape), pose, nullptr);
        } else if (shape.isCompound() && AllChildrenAreBoxes(static_cast<const btCompoundShape&>(shape))) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                btCollisionWorld::LocalShapeInfo child{-1, i};
                TestBox(*object, static_cast<const btBoxShape&>(*compound.getChildShape(i)),
                        pose * compound.getChildTransform(i), &child);
            }
        } else {
            btCollisionWorld::rayTestSingle(m_fromPose, m_toPose, object, &shape, pose, m_result);
        }
        return true;
    }

private:
    void TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose,
                 btCollisionWorld::LocalShapeInfo* child) {
        btScalar fraction = 0;
        btVector3 normal;
        if (!EnterBox(pose, box.getHalfExtentsWithMargin(), box.getMargin(), m_from, m_to, fraction, normal) ||
            fraction >= m_result.m_closestHitFraction) {
            return;
        }
        btCollisionWorld::LocalRayResult hit(&object, child, normal, fraction);
        m_result.addSingleResult(hit, true);
    }

    btVector3 m_from;
    btVector3 m_to;
    btTransform m_fromPose;
    btTransform m_toPose;
    btCollisionWorld::RayResultCallback& m_result;
};

}  // namespace


bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    Vector3 unit;
    if (!UsableQuery("Raycast", origin, direction, maxDistance, unit))
        return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    NearestRay ray(from, to, {mask, triggers});
    RayCaster caster(from, to, ray);
    m_broadphase->rayTest(from, to, caster);
    if (!ray.hasHit())
        return false;
    hit.point = FromBullet(ray.m_hitPointWorld);
    hit.normal = FromBullet(ray.m_hitNormalWorld).Normalized();
    hit.distance = ray.m_closestHitFraction * length;
    hit.collider = ray.m_collider;
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) const {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    Vector3 unit;
    if (!UsableQuery("SphereCast", origin, direction, maxDistance, unit))
        return false;
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error(Concat("physics: SphereCast refused: radius ", radius, "; expected a finite number >= 0"));
        return false;
    }
    if (radius == 0.0f)
        return Raycast(origin, unit, hit, maxDistance, mask, triggers);
    return SweepSphere(origin, radius, unit, hit, std::min(maxDistance, kMaxQueryDistance), mask, triggers);
}

bool PhysicsWorld::SweepSphere(const Vector3& origin, float radius, const Vector3& unit, RaycastHit& hit,
                               float length, LayerMask mask, QueryTriggers triggers) const {
    const btSphereShape sphere(radius);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    NearestSweep sweep(from, to, {mask, triggers});
    const btQuaternion identity = btQuaternion::getIdentity();
    m_dynamicsWorld->convexSweepTest(&sphere, btTransform(identity, from), btTransform(identity, to), sweep);
    if (!sweep.hasHit())
        return false;
    hit.point = FromBullet(sweep.m_hitPointWorld);
    hit.normal = FromBullet(sweep.m_hitNormalWorld).Normalized();
    hit.distance = sweep.m_closestHitFraction * length;
    hit.collider = sweep.m_collider;
    return true;
}

size_t PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                   LayerMask mask, QueryTriggers triggers) const {
    results.clear();
    if (!center.IsFinite() || !std::isfinite(radius)) {
        Log::Error(Concat("physics: OverlapSphere refused: centre (", center.x, ", ", center.y, ", ",
                          center.z, ") or radius ", radius, " is not finite"));
        return 0;
    }
    if (radius < 0.0f)
        return 0;
    m_querySphere->setUnscaledRadius(radius);
    m_queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCollector collector(*m_queryObject, {mask, triggers}, results);
    m_dynamicsWorld->contactTest(m_queryObject.get(), collector);
    std::sort(results.begin(), results.end(),
              [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
    results.erase(std::unique(results.begin(), results.end()), results.end());
    return results.size();
}

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

}  // namespace sky
