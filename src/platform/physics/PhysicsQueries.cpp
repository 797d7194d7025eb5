// The physics queries: rays, swept spheres and overlaps, and the Bullet callbacks that filter their results.
//
// Rays and swept spheres against boxes (every building, street and crate) use exact tests of our own:
// Bullet's default convex ray test drifts by centimetres on large boxes, its GJK cast can miss a ray running
// down the seam where two boxes meet, and its swept-sphere cast runs the costly penetration solver whenever
// the sphere starts touching a box (a body resting on a street, a camera against a wall). Other shapes use
// Bullet's casts.

#include <algorithm>
#include <cmath>
#include <vector>

#include <emmintrin.h>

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

// Where a segment (from + t × (to − from), t in 0..1) enters a box at `pose`: the slab test, exact up to
// float rounding. A segment starting inside does not hit the box, except within `skin` of the face it heads
// into (where a resting body's contact sits): that face is hit at once, as Bullet's own ray test does.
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

// Calls `test(box, pose, child)` for a box, or for each box of a compound made only of boxes (with its child
// index for the result); false, testing nothing, for any other shape.
template <typename Test>
bool ForEachBox(const btCollisionShape& shape, const btTransform& pose, Test test) {
    if (IsBox(shape)) {
        test(static_cast<const btBoxShape&>(shape), pose, nullptr);
        return true;
    }
    if (!shape.isCompound() || !AllChildrenAreBoxes(static_cast<const btCompoundShape&>(shape)))
        return false;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        btCollisionWorld::LocalShapeInfo child{-1, i};
        test(static_cast<const btBoxShape&>(*compound.getChildShape(i)), pose * compound.getChildTransform(i),
             &child);
    }
    return true;
}

// The first t in [0, 1] where the segment from + t × delta comes within `radius` of the point `center`.
bool EnterSphere(const btVector3& center, btScalar radius, const btVector3& from, const btVector3& delta,
                 btScalar& t) {
    const btVector3 offset = from - center;
    const btScalar a = delta.length2();
    const btScalar b = offset.dot(delta);
    const btScalar c = offset.length2() - radius * radius;
    const btScalar discriminant = b * b - a * c;
    if (a < SIMD_EPSILON || discriminant < 0)
        return false;
    t = (-b - std::sqrt(discriminant)) / a;
    return t >= 0 && t <= 1;
}

// The first t in [0, 1] where the segment from + t × delta comes within `radius` of the box edge running
// along `axis` through `corner` (from -halfLength to +halfLength on that axis), its rounded ends included.
bool EnterEdge(const btVector3& corner, int axis, btScalar halfLength, btScalar radius, const btVector3& from,
               const btVector3& delta, btScalar& t) {
    btVector3 offset = from - corner;
    btVector3 across = delta;
    offset[axis] = 0;
    across[axis] = 0;
    const btScalar a = across.length2();
    const btScalar b = offset.dot(across);
    const btScalar c = offset.length2() - radius * radius;
    const btScalar discriminant = b * b - a * c;
    if (a >= SIMD_EPSILON && discriminant >= 0) {
        t = (-b - std::sqrt(discriminant)) / a;
        const btScalar along = from[axis] + t * delta[axis];
        if (t >= 0 && t <= 1 && along >= -halfLength && along <= halfLength)
            return true;
    }
    // Past the side of the edge's cylinder it can only meet one of the two corner spheres that close it.
    btScalar best = BT_LARGE_FLOAT;
    for (const btScalar end : {-halfLength, halfLength}) {
        btVector3 tip = corner;
        tip[axis] = end;
        btScalar candidate = 0;
        if (EnterSphere(tip, radius, from, delta, candidate))
            best = std::min(best, candidate);
    }
    t = best;
    return best <= 1;
}

bool Within(const btVector3& half, const btVector3& p) {
    return std::fabs(p.x()) <= half.x() && std::fabs(p.y()) <= half.y() && std::fabs(p.z()) <= half.z();
}

// The point of the box (half extents `half`, in its own frame) nearest to `p`.
btVector3 ClosestOnBox(const btVector3& half, const btVector3& p) {
    return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
            std::clamp(p.z(), -half.z(), half.z())};
}

// Where a sphere of `radius` swept from `from` to `to` first touches the box at `pose`: the slab test against
// the box grown by the radius, then, where that lands beyond an edge or a corner, the edge's rounded sides.
// Exact up to float rounding. A sphere that starts touching the box hits it at once when it heads into it,
// and not at all when it moves along or away (as Bullet's own cast does).
bool SweepIntoBox(const btTransform& pose, const btVector3& half, btScalar radius, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal, btVector3& point) {
    const btVector3 start = pose.invXform(from);
    const btVector3 delta = pose.getBasis().transpose() * (to - from);
    const btVector3 nearest = ClosestOnBox(half, start);
    const btVector3 away = start - nearest;
    if (away.length2() <= radius * radius) {
        btVector3 outward = away;
        if (outward.length2() < SIMD_EPSILON) {
            // The centre is inside the box: it is pushed out through the face nearest to it.
            const btVector3 depth = half - start.absolute();
            const int axis = depth.minAxis();
            outward = btVector3(0, 0, 0);
            outward[axis] = start[axis] < 0 ? -1 : 1;
        }
        if (outward.dot(delta) >= 0)
            return false;
        fraction = 0;
        normal = pose.getBasis() * outward.normalized();
        point = pose * nearest;
        return true;
    }
    // A start inside the grown box but clear of the box lies beyond an edge or a corner: the rounded edges
    // decide from t = 0.
    const btVector3 grown = half + btVector3(radius, radius, radius);
    btScalar enter = 0;
    btVector3 unused;
    if (!Within(grown, start) &&
        !EnterBox(btTransform::getIdentity(), grown, 0, start, start + delta, enter, unused)) {
        return false;
    }
    const btVector3 entry = start + delta * enter;
    int outside[3];
    int outsideCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(entry[axis]) > half[axis])
            outside[outsideCount++] = axis;
    }
    if (outsideCount >= 2) {
        // Beyond an edge (two axes out) or a corner (three): the rounded edges meeting there decide.
        btVector3 corner(0, 0, 0);
        for (int axis = 0; axis < 3; ++axis)
            corner[axis] = entry[axis] < 0 ? -half[axis] : half[axis];
        btScalar best = BT_LARGE_FLOAT;
        for (int axis = 0; axis < 3; ++axis) {
            const bool edgeAxis = outsideCount == 3 || (axis != outside[0] && axis != outside[1]);
            btScalar t = 0;
            if (edgeAxis && EnterEdge(corner, axis, half[axis], radius, start, delta, t))
                best = std::min(best, t);
        }
        if (best > 1)
            return false;
        enter = best;
    }
    const btVector3 centre = start + delta * enter;
    const btVector3 touch = ClosestOnBox(half, centre);
    fraction = enter;
    normal = pose.getBasis() * (centre - touch).normalized();
    point = pose * touch;
    return true;
}

// Whether a segment, widened on every side by a swept shape's reach, meets a tree node's bounds before a
// distance along it: one slab test per node, the three axes at once (the inverse direction is precomputed, a
// zero component standing in as a huge number, as in Bullet's own walk). The fourth lane of Bullet's vectors
// is not part of the bounds: it is masked out.
class SegmentBounds {
public:
    SegmentBounds(const btVector3& from, const btVector3& direction, btScalar reach) {
        alignas(16) float inverse[4] = {0, 0, 0, 0};
        alignas(16) float below[4] = {0, 0, 0, 0};
        alignas(16) float above[4] = {0, 0, 0, 0};
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            below[axis] = from[axis] + reach;
            above[axis] = from[axis] - reach;
        }
        m_inverse = _mm_load_ps(inverse);
        m_belowStart = _mm_load_ps(below);
        m_aboveStart = _mm_load_ps(above);
    }

    bool Meets(const btDbvtVolume& volume, btScalar distance) const {
        const __m128 low = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&volume.Mins()[0]), m_belowStart), m_inverse);
        const __m128 high = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&volume.Maxs()[0]), m_aboveStart), m_inverse);
        const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
        const __m128 limit = _mm_set1_ps(distance);
        // A NaN lane (a zero extent times the huge inverse is not one; an infinite bound is) counts as met.
        __m128 enter = _mm_and_ps(_mm_max_ps(_mm_min_ps(low, high), _mm_setzero_ps()), xyz);
        __m128 leave = _mm_min_ps(_mm_max_ps(low, high), limit);
        leave = _mm_or_ps(_mm_and_ps(leave, xyz), _mm_andnot_ps(xyz, limit));
        enter = _mm_max_ps(enter, _mm_shuffle_ps(enter, enter, _MM_SHUFFLE(1, 0, 3, 2)));
        enter = _mm_max_ps(enter, _mm_shuffle_ps(enter, enter, _MM_SHUFFLE(2, 3, 0, 1)));
        leave = _mm_min_ps(leave, _mm_shuffle_ps(leave, leave, _MM_SHUFFLE(1, 0, 3, 2)));
        leave = _mm_min_ps(leave, _mm_shuffle_ps(leave, leave, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_comile_ss(enter, leave);
    }

private:
    __m128 m_inverse;
    __m128 m_belowStart;  ///< the start, moved up by the reach: the low faces of bounds are met from it
    __m128 m_aboveStart;  ///< and down by the reach, for the high faces
};

// Walks the objects whose bounds a segment crosses (grown by the swept shape, as Bullet's own queries do) and
// tests each object the query accepts: its boxes (a box, or a compound made only of boxes) one by one with
// TestBox, any other shape whole with TestOther.
//
// The walk goes through the broadphase's two trees (moving objects, then still ones) in the order of Bullet's
// btDbvtBroadphase::rayTest, so the same object wins a tie; but a node whose bounds begin beyond the nearest
// hit found so far is not opened (nothing in it can come nearer), and a node costs a third of Bullet's test.
template <typename Result>
class BroadphaseWalk {
public:
    BroadphaseWalk(const btVector3& from, const btVector3& to, btScalar reach, Result& result)
        : m_from(from),
          m_to(to),
          m_result(result),
          m_length((to - from).length()),
          m_bounds(from, m_length > 0 ? (to - from) / m_length : btVector3(0, 0, 0), reach) {}
    virtual ~BroadphaseWalk() = default;

    void Walk(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack) {
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root || !m_bounds.Meets(tree.m_root->volume, Within()))
                continue;
            stack.assign(1, tree.m_root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back();
                stack.pop_back();
                if (node->isleaf()) {
                    Visit(*static_cast<const btBroadphaseProxy*>(node->data));
                    if (m_result.m_closestHitFraction == 0)
                        return;
                    continue;
                }
                const btScalar within = Within();
                for (const btDbvtNode* child : node->childs) {
                    if (m_bounds.Meets(child->volume, within))
                        stack.push_back(child);
                }
            }
        }
    }

protected:
    virtual void TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose,
                         btCollisionWorld::LocalShapeInfo* child) = 0;
    virtual void TestOther(btCollisionObject& object, const btCollisionShape& shape,
                           const btTransform& pose) = 0;

    btVector3 m_from;
    btVector3 m_to;
    Result& m_result;

private:
    // How far along the segment a node can still hold something nearer than the nearest hit so far: a little
    // beyond it, as the hit's distance and a node's bounds are rounded apart.
    btScalar Within() const {
        return m_length * std::min<btScalar>(m_result.m_closestHitFraction * 1.0001f + 1e-4f, 1);
    }

    void Visit(const btBroadphaseProxy& proxy) {
        auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
        if (!m_result.needsCollision(object->getBroadphaseHandle()))
            return;
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        const auto testBox = [&](const btBoxShape& box, const btTransform& boxPose,
                                 btCollisionWorld::LocalShapeInfo* child) {
            TestBox(*object, box, boxPose, child);
        };
        if (!ForEachBox(shape, pose, testBox))
            TestOther(*object, shape, pose);
    }

    btScalar m_length;
    SegmentBounds m_bounds;
};

// Rays: boxes exactly, anything else with Bullet's test of the shape.
class RayCaster final : public BroadphaseWalk<btCollisionWorld::RayResultCallback> {
public:
    RayCaster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : BroadphaseWalk(from, to, 0, result) {
        m_fromPose.setIdentity();
        m_fromPose.setOrigin(from);
        m_toPose.setIdentity();
        m_toPose.setOrigin(to);
    }

private:
    void TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose,
                 btCollisionWorld::LocalShapeInfo* child) override {
        btScalar fraction = 0;
        btVector3 normal;
        if (!EnterBox(pose, box.getHalfExtentsWithMargin(), box.getMargin(), m_from, m_to, fraction,
                      normal) ||
            fraction >= m_result.m_closestHitFraction) {
            return;
        }
        btCollisionWorld::LocalRayResult hit(&object, child, normal, fraction);
        m_result.addSingleResult(hit, true);
    }

    void TestOther(btCollisionObject& object, const btCollisionShape& shape,
                   const btTransform& pose) override {
        btCollisionWorld::rayTestSingle(m_fromPose, m_toPose, &object, &shape, pose, m_result);
    }

    btTransform m_fromPose;
    btTransform m_toPose;
};

// Swept spheres: boxes exactly, anything else with Bullet's cast of the shape.
class SphereSweeper final : public BroadphaseWalk<btCollisionWorld::ConvexResultCallback> {
public:
    SphereSweeper(const btSphereShape& sphere, const btVector3& from, const btVector3& to,
                  btCollisionWorld::ConvexResultCallback& result)
        : BroadphaseWalk(from, to, sphere.getRadius(), result), m_sphere(sphere) {}

private:
    void TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose,
                 btCollisionWorld::LocalShapeInfo* child) override {
        btScalar fraction = 0;
        btVector3 normal;
        btVector3 point;
        if (!SweepIntoBox(pose, box.getHalfExtentsWithMargin(), m_sphere.getRadius(), m_from, m_to, fraction,
                          normal, point) ||
            fraction >= m_result.m_closestHitFraction) {
            return;
        }
        btCollisionWorld::LocalConvexResult hit(&object, child, normal, point, fraction);
        m_result.addSingleResult(hit, true);
    }

    void TestOther(btCollisionObject& object, const btCollisionShape& shape,
                   const btTransform& pose) override {
        const btQuaternion identity = btQuaternion::getIdentity();
        btCollisionWorld::objectQuerySingle(&m_sphere, btTransform(identity, m_from),
                                            btTransform(identity, m_to), &object, &shape, pose, m_result, 0);
    }

    const btSphereShape& m_sphere;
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
    caster.Walk(*m_broadphase, m_walkStack);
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
    SphereSweeper sweeper(sphere, from, to, sweep);
    sweeper.Walk(*m_broadphase, m_walkStack);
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
