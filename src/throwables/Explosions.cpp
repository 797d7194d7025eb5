/*
 * Supplies the push for the base's blast walk, which has already turned this object towards the
 * collider when Struck runs. The object is destroyed only after Blast has visited every collider.
 */
#include "throwables/Explosions.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace skyline {

void Explosions::Exlode() {
    Blast(kDamage);
    GetWorld().Destroy(GetGameObject());
}

void Explosions::Struck(sky::Collider& collider, sky::Rigidbody& body, float distance) {
    const float push = Falloff(distance) * pushForce;
    const sky::Transform& self = GetTransform();
    sky::Vector3 force;
    switch (forceDirection) {
        case forceDirections::Forward:
            force = self.Forward() * push;
            break;
        case forceDirections::Up:
            force = self.Up() * push;
            break;
        case forceDirections::Forward_Up:
            // Radius 4, distance 1 and pushForce 1000 give a push of 750: 750 forward plus 375 up.
            force = self.Forward() * push + self.Up() * (push * 0.5f);
            break;
        default:
            return;
    }
    body.AddForce(force, sky::ForceMode::Force);
    body.AddRelativeTorque(collider.GetTransform().Forward() * kSpin, sky::ForceMode::Force);
}

}  // namespace skyline
