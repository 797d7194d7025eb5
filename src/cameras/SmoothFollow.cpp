/*
 * Trails a target from behind in LateUpdate, easing only heading and height. The previous values
 * are read back from the camera's own transform, so no easing state is kept here, and a new target
 * moves the camera across horizontally at once.
 */
#include "cameras/SmoothFollow.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void SmoothFollow::Describe(sky::TypeBuilder<SmoothFollow>& t) {
    t.Field("target", &SmoothFollow::target);
    t.Field("offset", &SmoothFollow::offset);
    t.Field("distance", &SmoothFollow::distance);
    t.Field("height", &SmoothFollow::height);
    t.Field("heightDamping", &SmoothFollow::heightDamping);
    t.Field("rotationDamping", &SmoothFollow::rotationDamping);
    t.Field("X", &SmoothFollow::X);
    t.Field("Y", &SmoothFollow::Y);
}

void SmoothFollow::LateUpdate() {
    const sky::Transform* followed = target.Get();
    if (!followed)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    sky::Transform& camera = GetTransform();
    const sky::Vector3 targetPosition = followed->Position();

    const float wantedHeading = followed->EulerAngles().y + X;
    const float wantedHeight = targetPosition.y + height;
    // The factor is the share of the remaining gap closed this frame: damping 3 at 0.02 s closes
    // 6%. LerpAngle turns the shorter way across 0/360.
    const float heading = sky::Mathf::LerpAngle(camera.EulerAngles().y, wantedHeading, rotationDamping * dt);
    const float eased = sky::Mathf::Lerp(camera.Position().y, wantedHeight, heightDamping * dt);

    sky::Vector3 position =
        targetPosition - sky::Quaternion::Euler(0.0f, heading, 0.0f) * sky::Vector3::Forward() * distance;
    // Replaces the target's own height, which the line above carried over.
    position.y = eased;
    camera.SetPosition(position);
    // Aims after the move, since the direction depends on the new position.
    camera.LookAt(targetPosition + offset);
}

void SmoothFollow::CameraSwitch(sky::Transform* /*setcam*/, float /*setdistance*/, float /*setheight*/) {}

}  // namespace skyline
