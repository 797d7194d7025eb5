#include "vehicles/BikeControl.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/VehicleControl.h"

namespace skyline {

namespace {
// Angular acceleration that starts an abandoned bike falling, rad/s².
constexpr float kTipAcceleration = 3.0f;
// Tilt (sine of the lean) from which the bike lies on its side.
constexpr float kLyingTilt = 0.8f;
}  // namespace

void BikeControl::Describe(sky::TypeBuilder<BikeControl>& t) {
    using B = BikeControl;
    t.Field("maxLean", &B::maxLean);
    t.Field("leanSpeed", &B::leanSpeed, [](float s) { return s > 0.0f; }, "a speed > 0 (m/s)");
    t.Field("uprightStiffness", &B::uprightStiffness);
    t.Field("uprightDamping", &B::uprightDamping);
}

void BikeControl::Awake() {
    m_body = GetComponent<sky::Rigidbody>();
    m_control = GetComponent<VehicleControl>();
    m_driver = GetComponent<AIVehicle>();
    m_points = GetComponent<BikeComponents>();
}

bool BikeControl::IsRidden() const {
    const AIVehicle* driver = m_driver.Get();
    if (!driver || driver->vehicleStatus == VehicleStatus::AI || driver->vehicleStatus == VehicleStatus::Player)
        return true;
    // Someone still hangs on the seat: the hero getting on or off (the bike is already EmptyOn by then).
    const BikeComponents* points = m_points.Get();
    const sky::Transform* seat = points ? points->sitPoint.Get() : nullptr;
    return seat && seat->ChildCount() > 0;
}

float BikeControl::WantedLean() const {
    const VehicleControl* control = m_control.Get();
    if (!control)
        return 0.0f;
    const float speedShare = sky::Mathf::Clamp01(std::abs(control->ForwardSpeed()) / leanSpeed);
    return control->Input().steer * maxLean * speedShare;
}

void BikeControl::FixedUpdate() {
    sky::Rigidbody* body = m_body.Get();
    if (!body || body->IsKinematic())
        return;
    const sky::Transform& transform = GetTransform();
    const sky::Vector3 forward = transform.Forward();
    // Tilt: how far the right side stands up (sine of the lean to the left). A turn about +forward raises
    // the right side.
    const float tilt = sky::Vector3::Dot(transform.Right(), sky::Vector3::Up());
    if (!IsRidden()) {
        // Nobody holds it: a bike balanced on its two wheels tips the way it leans (to the left when it
        // stands exactly upright), until it lies on its side.
        if (std::abs(tilt) < kLyingTilt) {
            const float tip = tilt < 0.0f ? -kTipAcceleration : kTipAcceleration;
            body->AddTorque(forward * tip, sky::ForceMode::Acceleration);
        }
        return;
    }
    const float wantedTilt = -std::sin(WantedLean() * sky::Mathf::kDeg2Rad);
    const float rollRate = sky::Vector3::Dot(body->AngularVelocity(), forward);
    const float acceleration = uprightStiffness * (wantedTilt - tilt) - uprightDamping * rollRate;
    body->AddTorque(forward * acceleration, sky::ForceMode::Acceleration);
}

}  // namespace skyline
