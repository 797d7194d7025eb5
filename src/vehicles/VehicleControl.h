#pragma once
// The car controller: turns a driver's throttle, steering and hand brake into the raycast vehicle's engine
// force, brakes and steering angle. Whoever drives (the traffic driver, or the hero through it) hands in a
// DriveInput every frame; it holds until the next one.
//
// Throttle forward drives forward; throttle back brakes while the car still rolls forward and reverses once
// it has (nearly) stopped, and the other way round. Without throttle the car rolls out gently. The steering
// angle follows the wheel at `steerSpeed` and shrinks with speed (from `maxSteerAngle` at a standstill to
// `highSpeedSteerAngle` at `topSpeed`), so a full keyboard turn at speed stays a curve, not a spin. The hand
// brake locks the rear wheels and takes some of their grip, so the tail slides a little.

#include "platform/scene/Component.h"

namespace sky {
class AudioSource;
class RaycastVehicle;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

/// One frame of a driver's controls.
struct DriveInput {
    float throttle = 0.0f;  ///< -1 (back) .. 1 (forward)
    float steer = 0.0f;     ///< -1 (left) .. 1 (right)
    bool handBrake = false;
};

class VehicleControl : public sky::Behaviour {
    SKY_COMPONENT(VehicleControl, sky::Behaviour)

public:
    /// Content fields below, plus "openDoor", "closeDoor" and "engineSound" (audio sources).
    static void Describe(sky::TypeBuilder<VehicleControl>& t);

    void Awake() override;
    /// Eases the steering and hands throttle, brakes and steering to the wheels.
    void FixedUpdate() override;

    /// The driver's controls from now on (values outside their ranges are clamped).
    void SetInput(const DriveInput& input);
    const DriveInput& Input() const { return m_input; }
    /// Speed along the car's heading, m/s (negative in reverse).
    float ForwardSpeed() const;
    /// Current gear for the dashboard: -1 reverse, 0 standing, 1.. forward (by speed band).
    int Gear() const;

    /// Starts or stops the engine sound (the engine runs while anyone drives or it was left running).
    void SetEngineRunning(bool running);

    /// Door sounds, played by the hero's get-in and get-out sequence.
    sky::Ref<sky::AudioSource> openDoor;
    sky::Ref<sky::AudioSource> closeDoor;
    /// The engine's loop, louder with the throttle (optional).
    sky::Ref<sky::AudioSource> engineSound;

    // Content fields.
    float engineForce = 6000.0f;          ///< newtons at full throttle, forward
    float reverseForce = 3000.0f;         ///< newtons at full throttle, backwards
    float brakeForce = 12000.0f;          ///< newtons at full brake
    float rollingBrake = 1500.0f;         ///< newtons that slow a car with no throttle
    float handBrakeForce = 8000.0f;       ///< newtons on the rear wheels
    float handBrakeGrip = 0.5f;           ///< share of the rear wheels' grip left under the hand brake
    float topSpeed = 30.0f;               ///< m/s forward, no engine force above it
    float topReverseSpeed = 6.0f;         ///< m/s backwards
    float maxSteerAngle = 35.0f;          ///< degrees at a standstill
    float highSpeedSteerAngle = 8.0f;     ///< degrees at top speed
    float steerSpeed = 120.0f;            ///< degrees per second the wheels turn towards the driver's wheel
    float gearSpeed = 8.0f;               ///< m/s per forward gear on the dashboard

private:
    /// Whether the throttle is braking: it points against a car that still rolls the other way.
    bool ThrottleBrakes(float speed) const;

    void UpdateEngineSound();

    sky::Ref<sky::RaycastVehicle> m_vehicle;
    DriveInput m_input;
    bool m_engineRunning = false;
    float m_steerAngle = 0.0f;
};

}  // namespace skyline
