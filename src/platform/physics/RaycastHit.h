#pragma once
// What a ray or sphere cast reports, and whether queries see trigger colliders.

#include "platform/core/Vector3.h"

namespace sky {

class Collider;
class Rigidbody;

/// Whether a query counts trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// The nearest hit of a ray or sphere cast. The pointers are valid for the frame of the query only.
struct RaycastHit {
    Vector3 point;                 ///< world point of contact
    Vector3 normal;                ///< surface normal at the point, unit length
    float distance = 0.0f;         ///< metres from the origin along the direction
    Collider* collider = nullptr;  ///< the collider hit
    /// The collider's rigid body, or null for a static collider.
    Rigidbody* GetRigidbody() const;
};

}  // namespace sky
