#pragma once
// The record handed to OnCollisionEnter / Stay / Exit. It describes the other side of the contact and is
// valid only during the hook call (copy what must be kept, as Refs).

#include <vector>

#include "platform/core/Vector3.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, in world space.
struct ContactPoint {
    Vector3 point;                      ///< midway between the two surfaces
    Vector3 normal;                     ///< unit normal pointing from the other collider towards this one
    float separation = 0.0f;            ///< metres between the surfaces (negative when penetrating)
    Collider* thisCollider = nullptr;   ///< the receiving side's collider
    Collider* otherCollider = nullptr;  ///< the other side's collider
};

struct Collision {
    Collider* collider = nullptr;        ///< the other collider
    GameObject* gameObject = nullptr;    ///< the other collider's object
    Rigidbody* rigidbody = nullptr;      ///< the other collider's rigid body, or null when it is static
    std::vector<ContactPoint> contacts;  ///< empty on exit
    Vector3 relativeVelocity;  ///< velocity of the other side relative to this one, metres per second

    /// The contact at index (callers check contacts.size() first).
    const ContactPoint& GetContact(size_t index) const { return contacts[index]; }
};

}  // namespace sky
