#include "missions/FallDeathZone.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void FallDeathZone::Describe(sky::TypeBuilder<FallDeathZone>& /*t*/) {}

void FallDeathZone::OnTriggerEnter(sky::Collider& other) {
    // A body's colliders may sit on child objects: the one to tell is the body's own object.
    sky::Rigidbody* body = other.AttachedRigidbody();
    sky::GameObject& object = body ? body->GetGameObject() : other.GetGameObject();
    if (!object.CompareTag("Player"))
        return;
    if (std::any_of(m_ended.begin(), m_ended.end(), [&](const auto& ended) { return ended.Get() == &object; }))
        return;
    m_ended.emplace_back(&object);
    sky::Log::Info(sky::Concat("city: ", object.Path(), " fell out of the city"));
    object.SendMessage("OnDeath");
    // The body stays where it went under: it does not sink on out of the camera's sight while the level's
    // failure panel comes up.
    if (body) {
        body->SetVelocity(sky::Vector3::Zero());
        body->SetIsKinematic(true);
    }
}

}  // namespace skyline
