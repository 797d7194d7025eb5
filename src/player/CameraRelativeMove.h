#pragma once
// What both hero inputs (ThirdPersonUserControl and MyThirdPersonUserControl) share: finding the camera the
// controls are relative to, and turning a stick into a move vector along the camera's ground heading.

#include "platform/core/Vector3.h"

namespace sky {
class Transform;
class World;
}  // namespace sky

namespace skyline {

/// The transform of the object tagged "MainCamera"; null, with a warning, when the scene has none.
sky::Transform* FindMainCamera(sky::World& world);

/// The stick (h sideways, v forward) along the camera's ground heading: `camForward` becomes the camera's
/// forward flattened onto the ground. Without a camera the world axes are used and `camForward` is kept.
sky::Vector3 CameraRelativeMove(const sky::Transform* camera, float h, float v, sky::Vector3& camForward);

}  // namespace skyline
