#pragma once
// Conversions between the engine's math types and Bullet's (physics module sources only). Both use the same
// Hamilton quaternion product and plain cross product, so values carry over unchanged.

#include <LinearMath/btTransform.h>

#include "platform/core/Quaternion.h"

namespace sky {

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
