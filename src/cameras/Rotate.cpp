/*
 * Reads the object's Euler angles once in Start, then advances the yaw and writes all three back
 * in Update, overwriting rotation set elsewhere.
 */
#include "cameras/Rotate.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
constexpr float kDegreesPerSecond = 100.0f;
}

void Rotate::Describe(sky::TypeBuilder<Rotate>& t) {
    t.Field("angle", &Rotate::angle);
}

void Rotate::Start() {
    angle = GetTransform().EulerAngles();
}

void Rotate::Update() {
    // One turn takes 3.6 s.
    angle.y += GetWorld().GetTime().DeltaTime() * kDegreesPerSecond;
    GetTransform().SetEulerAngles(angle);
}

}  // namespace skyline
