/*
 * Looks up a camera by tag and blends the stick axes with its directions; the result is not
 * normalized, so a full diagonal can exceed length one.
 */
#include "player/CameraRelativeMove.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace skyline {

sky::Transform* FindMainCamera(sky::World& world) {
    if (sky::GameObject* camera = world.FindWithTag("MainCamera"))
        return &camera->GetTransform();
    sky::Log::Warning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.");
    return nullptr;
}

sky::Vector3 CameraRelativeMove(const sky::Transform* camera, float h, float v, sky::Vector3& camForward) {
    if (!camera)
        return sky::Vector3::Forward() * v + sky::Vector3::Right() * h;
    const sky::Vector3 forward = camera->Forward();
    // Height is dropped before normalizing, so a pitched camera keeps full forward input: (0,
    // -0.6, 0.8) becomes (0, 0, 1).
    camForward = sky::Vector3(forward.x, 0.0f, forward.z).Normalized();
    return camForward * v + camera->Right() * h;
}

}  // namespace skyline
