/*
 * Moves the camera each LateUpdate towards a pose worked out by WantedPose: a view point of the
 * vehicle if one is selected, otherwise a chase position behind it. Follow sets the target and its
 * views, and NextView steps through them. m_snap makes the next update jump to the pose instead of
 * easing.
 */
#include "vehicles/VehicleCamera.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void VehicleCamera::Describe(sky::TypeBuilder<VehicleCamera>& t) {
    using C = VehicleCamera;
    t.Field("target", &C::target);
    t.Field("distance", &C::distance);
    t.Field("height", &C::height);
    t.Field("Angle", &C::Angle);
    t.Field("cameraSwitchView", &C::cameraSwitchView);
    t.Field("Switch", &C::Switch);
    t.Field("positionDamping", &C::positionDamping);
    t.Field("rotationDamping", &C::rotationDamping);
}

// After a pause the old pose may be far from the vehicle, so easing from it would sweep across the
// scene.
void VehicleCamera::OnEnable() {
    m_snap = true;
}

void VehicleCamera::Follow(sky::Transform& vehicle, const CameraViewSetting& views) {
    // Calling Follow again for the same vehicle refreshes the settings without a jump.
    if (target.Get() != &vehicle)
        m_snap = true;
    target = &vehicle;
    cameraSwitchView = views.cameraViews;
    distance = views.distance;
    height = views.height;
    Angle = views.Angle;
}

void VehicleCamera::NextView() {
    const int count = static_cast<int>(cameraSwitchView.size());
    Switch = count > 0 ? (Switch + 1) % count : 0;
}

void VehicleCamera::WantedPose(const sky::Transform& followed, sky::Vector3& position,
                               sky::Quaternion& rotation) const {
    const int count = static_cast<int>(cameraSwitchView.size());
    // Switch is a content field and may be out of range or negative, so it is wrapped twice: -1
    // with three views gives (-1 + 3) % 3 = 2. A null view falls through to the chase pose.
    const sky::Transform* view =
        count > 0 ? cameraSwitchView[static_cast<size_t>(((Switch % count) + count) % count)].Get() : nullptr;
    if (view) {
        position = view->Position();
        rotation = view->Rotation();
        return;
    }
    // The chase view follows the heading only: the camera does not roll or pitch with the body on a kerb.
    const float heading = followed.EulerAngles().y;
    const sky::Quaternion yaw = sky::Quaternion::Euler(0.0f, heading, 0.0f);
    position = followed.Position() - yaw * sky::Vector3::Forward() * distance + sky::Vector3::Up() * height;
    rotation = sky::Quaternion::Euler(Angle, heading, 0.0f);
}

void VehicleCamera::LateUpdate() {
    const sky::Transform* followed = target.Get();
    if (!followed)
        return;
    sky::Vector3 position;
    sky::Quaternion rotation;
    WantedPose(*followed, position, rotation);
    sky::Transform& camera = GetTransform();
    if (m_snap) {
        camera.SetPositionAndRotation(position, rotation);
        // Cleared only once a pose has been applied, so a snap asked for without a target waits
        // for one.
        m_snap = false;
        return;
    }
    const float dt = GetWorld().GetTime().DeltaTime();
    // The exponential makes the easing independent of frame rate: at damping 3, one 0.1 s step
    // covers about 26% of the gap, as do two of 0.05 s.
    const float move = 1.0f - std::exp(-positionDamping * dt);
    const float turn = 1.0f - std::exp(-rotationDamping * dt);
    camera.SetPositionAndRotation(sky::Vector3::Lerp(camera.Position(), position, move),
                                  sky::Quaternion::Slerp(camera.Rotation(), rotation, turn));
}

}  // namespace skyline
