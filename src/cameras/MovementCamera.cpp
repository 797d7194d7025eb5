/*
 * Orbits its object around a centre taken once in Start, so a target that moves later does not
 * shift the circle.
 */
#include "cameras/MovementCamera.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
constexpr float kDegreesPerSecond = 20.0f;  ///< orbit rate at speedMove 1
}

void MovementCamera::Describe(sky::TypeBuilder<MovementCamera>& t) {
    t.Field("target", &MovementCamera::target);
    t.Field("speedMove", &MovementCamera::speedMove);
    t.Field("point", &MovementCamera::point);
}

void MovementCamera::Start() {
    // Without a target, the point from the content stays the centre.
    if (target)
        point = target->GetTransform().Position();
}

void MovementCamera::Update() {
    // Scaled by frame time: at speedMove 1 a circle takes 18 s, and a negative value reverses it.
    GetTransform().RotateAround(point, sky::Vector3::Up(),
                                GetWorld().GetTime().DeltaTime() * kDegreesPerSecond * speedMove);
}

}  // namespace skyline
