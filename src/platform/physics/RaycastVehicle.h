#pragma once
// A wheeled body on Bullet's raycast vehicle: the Rigidbody on the same object is the chassis, and each wheel
// is a suspension ray cast straight down from a point on the chassis. The wheels push the chassis up, drive it
// forward, brake it and hold it against sliding sideways, up to the grip their suspension load gives them.
//
// The vehicle joins the physics world in the first fixed step in which its chassis is a simulated, dynamic
// body, and leaves it while the chassis is kinematic (a vehicle being carried) or gone. Controls set between
// steps (SetEngineForce, SetBrake, SetSteering, SetRearGrip) act from the next physics step on. Each frame
// the wheels' drawn objects (optional) are placed at the wheel centres, turned by the steering and spun by
// the distance rolled.
//
// Wheel rays see the layers of `groundLayers` except the chassis's own layer, and never triggers, so a car
// drives over streets and kerbs and not over its own door handle, the hero or another car.
//
// Axes are the chassis's own: +x right, +y up, +z forward. Positive steering turns right.

#include <memory>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"

class btRaycastVehicle;
class btRigidBody;

namespace sky {

class PhysicsWorld;
class Rigidbody;
template <typename T>
class TypeBuilder;

/// One wheel of a raycast vehicle.
struct WheelSettings {
    Vector3 connection;         ///< where the suspension meets the chassis, chassis space (m)
    float radius = 0.35f;       ///< metres, > 0
    bool steered = false;       ///< turned by SetSteering (front wheels)
    bool driven = false;        ///< pushed by SetEngineForce
    Ref<Transform> visual;      ///< the wheel's drawn object (optional), a child of the chassis

    static void Describe(RecordBuilder<WheelSettings>& b);
};

class RaycastVehicle final : public Behaviour {
    SKY_COMPONENT(RaycastVehicle, Behaviour)

public:
    RaycastVehicle();
    ~RaycastVehicle() override;

    /// Content fields: "wheels" (list of WheelSettings), "suspensionRestLength" (m), "suspensionStiffness"
    /// (spring rate per kilogram of chassis, 1/s²), "suspensionCompression" and "suspensionRelaxation"
    /// (damping per kilogram while compressing and extending, 1/s), "maxSuspensionTravel" (m), "grip"
    /// (friction slip of every tyre, about a friction coefficient), "rollInfluence" (0..1: how much the
    /// tyres' side forces roll the chassis; low keeps it from tipping in a turn), "groundLayers".
    static void Describe(TypeBuilder<RaycastVehicle>& t);

    /// Joins or leaves the physics world with the chassis, then hands the controls to the wheels.
    void FixedUpdate() override;
    /// Places the wheels' drawn objects.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Newtons spread over the driven wheels; negative drives backwards.
    void SetEngineForce(float newtons) { m_engineForce = newtons; }
    /// Braking on every wheel, newtons of stopping force for the whole vehicle, >= 0.
    void SetBrake(float newtons) { m_brake = newtons; }
    /// Braking on the wheels that are not steered only (the hand brake), newtons, >= 0.
    void SetRearBrake(float newtons) { m_rearBrake = newtons; }
    /// Steering angle of the steered wheels, degrees (positive: right).
    void SetSteering(float degrees) { m_steering = degrees; }
    float Steering() const { return m_steering; }
    /// Grip of the wheels that are not steered, as a share of `grip` (1: full grip; lower lets the tail
    /// slide, as under a hand brake).
    void SetRearGrip(float share) { m_rearGrip = share; }

    /// Speed along the chassis's forward axis, m/s (negative when reversing).
    float ForwardSpeed() const;
    size_t WheelCount() const { return m_wheels.size(); }
    const WheelSettings& Wheel(size_t index) const { return m_wheels[index]; }
    /// True when the wheel's ray found ground in the last physics step.
    bool WheelOnGround(size_t index) const;
    /// Wheels touching the ground in the last physics step.
    int WheelsOnGround() const;
    /// How much the most sliding wheel on the ground slid in the last physics step: 0 while every tyre
    /// grips, towards 1 as the force asked of a tyre outgrows its grip (a locked or spinning wheel, a slide).
    float WheelSlip() const;
    /// True while the vehicle is simulated (its chassis dynamic and in the physics world).
    bool IsSimulated() const { return m_vehicle != nullptr; }

private:
    class GroundRays;

    void Join(Rigidbody& chassis);
    void Leave();
    void ApplyControls();
    void PlaceVisuals();

    // Content fields.
    std::vector<WheelSettings> m_wheels;
    float m_suspensionRestLength = 0.3f;
    float m_suspensionStiffness = 30.0f;
    float m_suspensionCompression = 4.4f;
    float m_suspensionRelaxation = 2.3f;
    float m_maxSuspensionTravel = 0.25f;
    float m_grip = 1.2f;
    float m_rollInfluence = 0.1f;
    LayerMask m_groundLayers = LayerMask::DefaultRaycastLayers();

    // Controls.
    float m_engineForce = 0.0f;
    float m_brake = 0.0f;
    float m_rearBrake = 0.0f;
    float m_steering = 0.0f;
    float m_rearGrip = 1.0f;

    // Simulation, while joined.
    PhysicsWorld* m_physics = nullptr;
    btRigidBody* m_chassisBody = nullptr;  ///< the chassis body the vehicle was built on (compared, never kept)
    std::unique_ptr<GroundRays> m_rays;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    std::vector<Quaternion> m_visualRest;  ///< each visual's local rotation when the vehicle joined
};

}  // namespace sky
