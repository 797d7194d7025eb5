#include "vehicles/VehicleControl.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Mathf.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {

// Below this speed (m/s) the car counts as stopped: throttle back reverses instead of braking.
constexpr float kStoppedSpeed = 0.5f;
// A slipping tyre is heard by how fast it rubs over the road: fully from this speed (m/s) up, hardly at a
// crawl (traffic turning a corner at 5 m/s with its tyres at the edge of their grip stays quiet).
constexpr float kSlipHeardSpeed = 12.0f;
// Sideways speed (m/s) at which the tyres start to slide audibly, and the extra speed at which they scream.
constexpr float kSlideStart = 1.0f;
constexpr float kSlideRange = 3.0f;
// Full brakes squeal from this speed (m/s) up, at their loudest kBrakeSquealRange faster: above city speed, so
// traffic slowing for a corner stays quiet and a player stamping on the brakes at speed does not.
constexpr float kBrakeSquealSpeed = 12.0f;
constexpr float kBrakeSquealRange = 8.0f;
// Throttle share (pulled against the motion) that counts as braking hard.
constexpr float kHardBrake = 0.7f;
// The locked rear wheels of a hand brake slide from this speed (m/s) up, fully kHandBrakeSlideRange faster.
constexpr float kHandBrakeSlideSpeed = 2.0f;
constexpr float kHandBrakeSlideRange = 10.0f;
// The squeal starts above the first slide and stops below the second, so a slide at the edge does not stutter.
constexpr float kSquealOn = 0.3f;
constexpr float kSquealOff = 0.15f;
// The rolling noise is heard from this speed (m/s) up.
constexpr float kRollingSpeed = 1.0f;

bool IsNonNegativeFinite(float value) {
    return value >= 0.0f && std::isfinite(value);
}

/// Starts or stops a looping sound as `now` differs from `was` (the controller keeps the state: asking the
/// mixer every step for every car would cost more than the sound).
void SwitchLoop(sky::AudioSource& sound, bool was, bool now) {
    if (now == was)
        return;
    if (now)
        sound.Play();
    else
        sound.Stop();
}

}  // namespace

void VehicleControl::Describe(sky::TypeBuilder<VehicleControl>& t) {
    using V = VehicleControl;
    t.Field("openDoor", &V::openDoor);
    t.Field("closeDoor", &V::closeDoor);
    t.Field("engineSound", &V::engineSound);
    t.Field("tyreSquealSound", &V::tyreSquealSound);
    t.Field("tyreRollSound", &V::tyreRollSound);
    constexpr const char* kNonNegative = "a number >= 0";
    t.Field("engineForce", &V::engineForce, IsNonNegativeFinite, kNonNegative);
    t.Field("reverseForce", &V::reverseForce, IsNonNegativeFinite, kNonNegative);
    t.Field("brakeForce", &V::brakeForce, IsNonNegativeFinite, kNonNegative);
    t.Field("rollingBrake", &V::rollingBrake, IsNonNegativeFinite, kNonNegative);
    t.Field("handBrakeForce", &V::handBrakeForce, IsNonNegativeFinite, kNonNegative);
    t.Field(
        "handBrakeGrip", &V::handBrakeGrip, [](float g) { return g >= 0.0f && g <= 1.0f; }, "a share in 0..1");
    t.Field("topSpeed", &V::topSpeed, IsNonNegativeFinite, kNonNegative);
    t.Field("topReverseSpeed", &V::topReverseSpeed, IsNonNegativeFinite, kNonNegative);
    t.Field("maxSteerAngle", &V::maxSteerAngle, IsNonNegativeFinite, kNonNegative);
    t.Field("highSpeedSteerAngle", &V::highSpeedSteerAngle, IsNonNegativeFinite, kNonNegative);
    t.Field("steerSpeed", &V::steerSpeed, IsNonNegativeFinite, kNonNegative);
    t.Field(
        "gearSpeed", &V::gearSpeed, [](float s) { return s > 0.0f && std::isfinite(s); }, "a speed > 0 (m/s)");
}

void VehicleControl::Awake() {
    m_vehicle = GetComponent<sky::RaycastVehicle>();
    m_chassis = GetComponent<sky::Rigidbody>();
}

void VehicleControl::SetInput(const DriveInput& input) {
    auto clampUnit = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    m_input = {clampUnit(input.throttle), clampUnit(input.steer), input.handBrake};
}

float VehicleControl::ForwardSpeed() const {
    const sky::RaycastVehicle* vehicle = m_vehicle.Get();
    return vehicle ? vehicle->ForwardSpeed() : 0.0f;
}

int VehicleControl::Gear() const {
    const float speed = ForwardSpeed();
    if (speed < -kStoppedSpeed)
        return -1;
    if (speed < kStoppedSpeed)
        return 0;
    return 1 + static_cast<int>(speed / gearSpeed);
}

bool VehicleControl::ThrottleBrakes(float speed) const {
    return (m_input.throttle < 0.0f && speed > kStoppedSpeed) || (m_input.throttle > 0.0f && speed < -kStoppedSpeed);
}

void VehicleControl::FixedUpdate() {
    sky::RaycastVehicle* vehicle = m_vehicle.Get();
    if (!vehicle)
        return;
    const float speed = vehicle->ForwardSpeed();
    const float dt = GetWorld().GetTime().DeltaTime();

    // Steering: the reach of the wheel shrinks with speed, and the wheels follow it at a steady rate.
    const float speedShare = topSpeed > 0.0f ? sky::Mathf::Clamp01(std::abs(speed) / topSpeed) : 0.0f;
    const float reach = sky::Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, speedShare);
    m_steerAngle = sky::Mathf::MoveTowards(m_steerAngle, m_input.steer * reach, steerSpeed * dt);
    vehicle->SetSteering(m_steerAngle);

    // Throttle and brakes.
    float force = 0.0f;
    float brake = 0.0f;
    if (ThrottleBrakes(speed)) {
        brake = std::abs(m_input.throttle) * brakeForce;
    } else if (m_input.throttle > 0.0f) {
        force = speed < topSpeed ? m_input.throttle * engineForce : 0.0f;
    } else if (m_input.throttle < 0.0f) {
        force = speed > -topReverseSpeed ? m_input.throttle * reverseForce : 0.0f;
    } else {
        brake = rollingBrake;
    }
    vehicle->SetEngineForce(m_input.handBrake ? 0.0f : force);
    vehicle->SetBrake(brake);
    vehicle->SetRearBrake(m_input.handBrake ? handBrakeForce : 0.0f);
    vehicle->SetRearGrip(m_input.handBrake ? handBrakeGrip : 1.0f);
    UpdateEngineSound();
    UpdateTyreSounds(speed);
}

void VehicleControl::SetEngineRunning(bool running) {
    if (running == m_engineRunning)
        return;
    m_engineRunning = running;
    sky::AudioSource* engine = engineSound.Get();
    if (!engine)
        return;
    if (running)
        engine->Play();
    else
        engine->Stop();
}

float VehicleControl::MeasureTyreSlip(float speed) const {
    const sky::RaycastVehicle* vehicle = m_vehicle.Get();
    if (!vehicle || vehicle->WheelsOnGround() == 0)
        return 0.0f;
    const float rolling = std::abs(speed);
    float slip = vehicle->WheelSlip() * sky::Mathf::Clamp01(rolling / kSlipHeardSpeed);
    if (const sky::Rigidbody* chassis = m_chassis.Get()) {
        const float sideways = std::abs(sky::Vector3::Dot(chassis->Velocity(), GetTransform().Right()));
        slip = std::max(slip, sky::Mathf::Clamp01((sideways - kSlideStart) / kSlideRange));
    }
    if (ThrottleBrakes(speed) && std::abs(m_input.throttle) >= kHardBrake)
        slip = std::max(slip, sky::Mathf::Clamp01((rolling - kBrakeSquealSpeed) / kBrakeSquealRange));
    if (m_input.handBrake)
        slip = std::max(slip, sky::Mathf::Clamp01((rolling - kHandBrakeSlideSpeed) / kHandBrakeSlideRange));
    return slip;
}

void VehicleControl::UpdateTyreSounds(float speed) {
    m_tyreSlip = MeasureTyreSlip(speed);
    const bool squealing = m_squealing ? m_tyreSlip >= kSquealOff : m_tyreSlip > kSquealOn;
    if (sky::AudioSource* squeal = tyreSquealSound.Get()) {
        SwitchLoop(*squeal, m_squealing, squealing);
        squeal->SetVolume(0.3f + 0.7f * m_tyreSlip);
    }
    m_squealing = squealing;

    const sky::RaycastVehicle* vehicle = m_vehicle.Get();
    const bool rolling =
        m_rollingNoise && std::abs(speed) > kRollingSpeed && vehicle && vehicle->WheelsOnGround() > 0;
    if (sky::AudioSource* roll = tyreRollSound.Get()) {
        SwitchLoop(*roll, m_rolling, rolling);
        const float speedShare = topSpeed > 0.0f ? sky::Mathf::Clamp01(std::abs(speed) / topSpeed) : 1.0f;
        roll->SetVolume(0.15f + 0.85f * speedShare);
    }
    m_rolling = rolling;
}

void VehicleControl::UpdateEngineSound() {
    sky::AudioSource* engine = engineSound.Get();
    if (!engine || !m_engineRunning)
        return;
    // Idle at a third of the volume, full with the throttle down.
    engine->SetVolume(0.35f + 0.65f * std::abs(m_input.throttle));
}

}  // namespace skyline
