#pragma once
// Conversions between the engine's math types and Bullet's (physics module sources only). Both use the same
// Hamilton quaternion product and plain cross product, so values carry over unchanged.

#include <LinearMath/btTransform.h>

#include "platform/core/Quaternion.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace sky {

/// Ray-test flags for every query: Bullet's default convex ray test drifts by centimetres on large boxes (a
/// street-sized ground), which makes a short ground ray flicker; the GJK cast is exact.
inline constexpr unsigned int kPreciseRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBullet(const Quaternion& rotation, const Vector3& position) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace sky
