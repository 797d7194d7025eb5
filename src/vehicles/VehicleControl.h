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
//
// Sounds: the engine's loop (louder with the throttle), a tyre squeal while the tyres slide (the wheels slip,
// the car slides sideways through a hand-brake turn or a corner taken too fast, or full brakes bite at speed),
// louder the harder they slide, and for the player's own vehicle a rolling noise that swells with speed.

#include "platform/scene/Component.h"

namespace sky {
class AudioSource;
class RaycastVehicle;
class Rigidbody;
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
    /// Content fields below, plus "openDoor", "closeDoor", "engineSound", "tyreSquealSound" and
    /// "tyreRollSound" (audio sources, looping clips for the last three).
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
    bool EngineRunning() const { return m_engineRunning; }
    /// Whether the tyres' rolling noise is heard (the player's own vehicle: every car in the street rolling
    /// aloud would only crowd out the voices of what matters).
    void SetRollingNoise(bool heard) { m_rollingNoise = heard; }
    /// How hard the tyres slide, 0 (gripping) .. 1, as of the last physics step.
    float TyreSlip() const { return m_tyreSlip; }

    /// Door sounds, played by the hero's get-in and get-out sequence.
    sky::Ref<sky::AudioSource> openDoor;
    sky::Ref<sky::AudioSource> closeDoor;
    /// The engine's loop, louder with the throttle (optional).
    sky::Ref<sky::AudioSource> engineSound;
    /// The tyres sliding (optional).
    sky::Ref<sky::AudioSource> tyreSquealSound;
    /// The tyres rolling on the road (optional).
    sky::Ref<sky::AudioSource> tyreRollSound;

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
    /// The slide of the tyres this step, from the wheels' own slip, the car's sideways speed and the brakes.
    float MeasureTyreSlip(float speed) const;
    void UpdateTyreSounds(float speed);

    sky::Ref<sky::RaycastVehicle> m_vehicle;
    sky::Ref<sky::Rigidbody> m_chassis;
    DriveInput m_input;
    bool m_engineRunning = false;
    bool m_rollingNoise = false;
    bool m_squealing = false;  ///< the squeal's loop plays
    bool m_rolling = false;    ///< the rolling noise's loop plays
    float m_tyreSlip = 0.0f;
    float m_steerAngle = 0.0f;
};

}  // namespace skyline
