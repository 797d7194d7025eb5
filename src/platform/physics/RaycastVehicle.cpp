/*
 * Simulates a wheeled vehicle on the rigid body beside this component by running Bullet's ray-cast
 * vehicle as an action in the physics world. Each fixed step checks that the chassis body still
 * exists, is not kinematic and is the one joined, rebuilds or drops the Bullet vehicle
 * accordingly, then hands it the current controls. Each frame copies the resulting wheel state to
 * the visuals. Settings, Bullet wheels and stored visual rotations share one index, so the wheel
 * list must keep its size and order while joined.
 */
#include "platform/physics/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/Mathf.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// NaN fails the comparison and infinity fails the second test, so neither gets through.
bool IsPositiveFinite(float value) {
    return value > 0.0f && std::isfinite(value);
}
bool IsNonNegativeFinite(float value) {
    return value >= 0.0f && std::isfinite(value);
}

// Each suspension can carry this many times the share of the chassis's weight that rests on it at standstill:
// enough for a landing off a kerb, not so much that a wheel catapults the car.
constexpr float kSuspensionForceLimit = 4.0f;

}  // namespace

// The wheels' rays go through the engine's own query (exact on street-sized boxes, filtered by layer).
class RaycastVehicle::GroundRays final : public btVehicleRaycaster {
public:
    GroundRays(const PhysicsWorld& physics, LayerMask mask) : m_physics(physics), m_mask(mask) {}

    // Answers one wheel's suspension ray. Triggers are skipped, and a zero-length ray counts as a
    // miss, which also keeps the division below from dividing by zero.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vector3 origin = FromBullet(from);
        const Vector3 path = FromBullet(to) - origin;
        const float length = path.Magnitude();
        RaycastHit hit;
        if (length <= 0.0f || !m_physics.Raycast(origin, path, hit, length, m_mask, QueryTriggers::Ignore))
            return nullptr;
        result.m_hitPointInWorld = ToBullet(hit.point);
        result.m_hitNormalInWorld = ToBullet(hit.normal);
        // Bullet scales its own ray length by this fraction, so it must be relative to the whole
        // ray: a hit 0.5 m along a 0.8 m ray gives 0.625.
        result.m_distFraction = hit.distance / length;
        // Bullet treats every ground as fixed; any non-null answer means "hit".
        return hit.collider;
    }

private:
    // Held by reference, so the rays must be dropped before the physics world goes.
    const PhysicsWorld& m_physics;
    LayerMask m_mask;
};

void WheelSettings::Describe(RecordBuilder<WheelSettings>& b) {
    b.Field("connection", &WheelSettings::connection);
    b.Field("radius", &WheelSettings::radius);
    b.Field("steered", &WheelSettings::steered);
    b.Field("driven", &WheelSettings::driven);
    b.Field("visual", &WheelSettings::visual);
}

RaycastVehicle::RaycastVehicle() = default;
// Defaulted here rather than in a header because deleting the rays needs the complete GroundRays
// type, which exists only in this file.
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::Describe(TypeBuilder<RaycastVehicle>& t) {
    t.Field(
        "wheels", &RaycastVehicle::m_wheels,
        [](const std::vector<WheelSettings>& wheels) {
            // An empty list passes this check, so code that divides by the wheel count has to
            // guard against zero itself.
            return std::all_of(wheels.begin(), wheels.end(),
                               [](const WheelSettings& w) { return IsPositiveFinite(w.radius); });
        },
        "wheels with a radius > 0 (m)");
    t.Field("suspensionRestLength", &RaycastVehicle::m_suspensionRestLength, IsPositiveFinite, "a length > 0 (m)");
    t.Field("suspensionStiffness", &RaycastVehicle::m_suspensionStiffness, IsPositiveFinite,
            "a spring rate > 0 (per kg of chassis)");
    t.Field("suspensionCompression", &RaycastVehicle::m_suspensionCompression, IsNonNegativeFinite,
            "a damping >= 0");
    t.Field("suspensionRelaxation", &RaycastVehicle::m_suspensionRelaxation, IsNonNegativeFinite,
            "a damping >= 0");
    t.Field("maxSuspensionTravel", &RaycastVehicle::m_maxSuspensionTravel, IsPositiveFinite, "a length > 0 (m)");
    t.Field("grip", &RaycastVehicle::m_grip, IsNonNegativeFinite, "a friction slip >= 0");
    t.Field(
        "rollInfluence", &RaycastVehicle::m_rollInfluence, [](float r) { return r >= 0.0f && r <= 1.0f; },
        "a share in 0..1");
    t.Field("groundLayers", &RaycastVehicle::m_groundLayers);
}

void RaycastVehicle::FixedUpdate() {
    Rigidbody* chassis = GetComponent<Rigidbody>();
    btRigidBody* body = chassis ? chassis->Body() : nullptr;
    const bool simulable = body && !chassis->IsKinematic();
    // Leaving comes before joining, so a chassis whose Bullet body was replaced gets a new vehicle
    // in the same step instead of driving the old pointer.
    if (m_vehicle && (!simulable || body != m_chassisBody))
        Leave();
    if (!m_vehicle && simulable)
        Join(*chassis);
    if (m_vehicle)
        ApplyControls();
}

void RaycastVehicle::Update() {
    if (m_vehicle)
        PlaceVisuals();
}

void RaycastVehicle::OnDisable() {
    Leave();
}

void RaycastVehicle::OnDestroy() {
    Leave();
}

// Builds the Bullet vehicle from the current settings. Apart from grip, which is rewritten every
// step, suspension and wheel values are read only here, so later changes to them wait for the next
// join.
void RaycastVehicle::Join(Rigidbody& chassis) {
    m_physics = &GetWorld().System<PhysicsWorld>();
    m_chassisBody = chassis.Body();
    LayerMask mask = m_groundLayers;
    // The rays start at the chassis, so its own layer is taken out of the mask to stop them
    // hitting the car. Ground on that same layer is not seen either.
    mask.bits &= ~LayerMask::Of(GetGameObject().Layer()).bits;
    m_rays = std::make_unique<GroundRays>(*m_physics, mask);

    btRaycastVehicle::btVehicleTuning tuning;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, m_chassisBody, m_rays.get());
    // Axis indices for right, up and forward: x, y and z.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    // Weight in newtons shared evenly: 1200 kg at 9.81 m/s² on four wheels is 2943 N each, so the
    // limit set below is 11772 N.
    const float weightPerWheel =
        chassis.Mass() * m_physics->Gravity().Magnitude() / static_cast<float>(std::max<size_t>(1, m_wheels.size()));
    const btVector3 down(0.0f, -1.0f, 0.0f);
    // The sign goes with the forward axis: up (0, 1, 0) crossed with this axle gives (0, 0, 1),
    // which is +z.
    const btVector3 axle(-1.0f, 0.0f, 0.0f);
    m_visualRest.clear();
    for (const WheelSettings& settings : m_wheels) {
        // The reference points into Bullet's wheel array, which may move when another wheel is
        // added, so it is used only within this pass.
        btWheelInfo& wheel = m_vehicle->addWheel(ToBullet(settings.connection), down, axle, m_suspensionRestLength,
                                                 settings.radius, tuning, settings.steered);
        wheel.m_suspensionStiffness = m_suspensionStiffness;
        wheel.m_wheelsDampingCompression = m_suspensionCompression;
        wheel.m_wheelsDampingRelaxation = m_suspensionRelaxation;
        // Bullet takes this one length in centimetres: 0.3 m becomes 30.
        wheel.m_maxSuspensionTravelCm = m_maxSuspensionTravel * 100.0f;
        wheel.m_maxSuspensionForce = weightPerWheel * kSuspensionForceLimit;
        wheel.m_frictionSlip = m_grip;
        wheel.m_rollInfluence = m_rollInfluence;
        const Transform* visual = settings.visual.Get();
        // A wheel without a visual still gets an entry, which keeps the indices in step with the
        // wheel list.
        m_visualRest.push_back(visual ? visual->LocalRotation() : Quaternion::Identity());
    }
    // A vehicle is driven by its own controls; Bullet would otherwise put it to sleep between inputs.
    m_chassisBody->setActivationState(DISABLE_DEACTIVATION);
    m_physics->BulletWorld().addAction(m_vehicle.get());
}

// Does nothing when not joined, so disabling and then destroying may both call it. A non-null
// vehicle implies that the world, body and rays are set too.
void RaycastVehicle::Leave() {
    if (!m_vehicle)
        return;
    // The chassis body may already be gone (removed with its object): only the world's action list is touched.
    m_physics->BulletWorld().removeAction(m_vehicle.get());
    // The vehicle goes after its action is removed, or the world would step a deleted object, and
    // before the rays, to which it keeps a raw pointer.
    m_vehicle.reset();
    m_rays.reset();
    m_chassisBody = nullptr;
    m_physics = nullptr;
}

// Spreads the controls over the wheels. The engine force is a total split among driven wheels:
// 4000 with two driven gives 2000 each. With none driven the division is never reached.
void RaycastVehicle::ApplyControls() {
    int drivenCount = 0;
    for (const WheelSettings& wheel : m_wheels)
        drivenCount += wheel.driven ? 1 : 0;
    const float step = Time::kFixedDeltaTime;
    const float wheelCount = static_cast<float>(std::max<size_t>(1, m_wheels.size()));
    // Bullet's brake is the largest rolling impulse a wheel may take in one step.
    const float brakeImpulse = std::max(0.0f, m_brake) / wheelCount * step;
    // Divided by the count of all wheels, though only unsteered ones receive it: 4000 on a car
    // with two steered and two unsteered wheels puts a force of 1000 on each unsteered wheel,
    // before scaling by the step.
    const float rearBrakeImpulse = std::max(0.0f, m_rearBrake) / wheelCount * step;
    const float steering = m_steering * Mathf::kDeg2Rad;
    for (int i = 0; i < static_cast<int>(m_wheels.size()); ++i) {
        const WheelSettings& settings = m_wheels[static_cast<size_t>(i)];
        m_vehicle->applyEngineForce(settings.driven ? m_engineForce / static_cast<float>(drivenCount) : 0.0f, i);
        m_vehicle->setBrake(settings.steered ? brakeImpulse : brakeImpulse + rearBrakeImpulse, i);
        m_vehicle->setSteeringValue(settings.steered ? steering : 0.0f, i);
        // Replaces the value set on joining, so grip changes take effect at the next fixed step.
        m_vehicle->getWheelInfo(i).m_frictionSlip = settings.steered ? m_grip : m_grip * m_rearGrip;
    }
}

// Centre and rotation are written as local values in the chassis's frame, so a visual's parent has
// to share that frame.
void RaycastVehicle::PlaceVisuals() {
    for (int i = 0; i < static_cast<int>(m_wheels.size()); ++i) {
        Transform* visual = m_wheels[static_cast<size_t>(i)].visual.Get();
        if (!visual)
            continue;
        const btWheelInfo& wheel = m_vehicle->getWheelInfo(i);
        const Vector3 centre = m_wheels[static_cast<size_t>(i)].connection +
                               Vector3::Down() * static_cast<float>(wheel.m_raycastInfo.m_suspensionLength);
        const Quaternion steer = Quaternion::AngleAxis(wheel.m_steering * Mathf::kRad2Deg, Vector3::Up());
        const Quaternion spin = Quaternion::AngleAxis(wheel.m_rotation * Mathf::kRad2Deg, Vector3::Right());
        visual->SetLocalPosition(centre);
        // Applied right to left: the stored rotation, then the roll about the axle, then the
        // steering. Steering last makes the axle turn with the wheel.
        visual->SetLocalRotation(steer * spin * m_visualRest[static_cast<size_t>(i)]);
    }
}

// Signed: negative in reverse, and sideways drift adds nothing. It needs only the rigid body, not
// a joined vehicle.
float RaycastVehicle::ForwardSpeed() const {
    const Rigidbody* chassis = GetComponent<Rigidbody>();
    if (!chassis)
        return 0.0f;
    return Vector3::Dot(chassis->Velocity(), GetTransform().Forward());
}

// False before joining and for an index past the list, so callers need no check of their own.
bool RaycastVehicle::WheelOnGround(size_t index) const {
    return m_vehicle && index < m_wheels.size() &&
           m_vehicle->getWheelInfo(static_cast<int>(index)).m_raycastInfo.m_isInContact;
}

// Reports the worst wheel on the ground, from 0 (full grip, or all wheels airborne) to 1. Skid
// values of 1.0 and 0.7 give 0.3.
float RaycastVehicle::WheelSlip() const {
    float slip = 0.0f;
    for (size_t i = 0; i < m_wheels.size(); ++i) {
        if (!WheelOnGround(i))
            continue;
        // Bullet's skid info is the share of the wanted friction impulse the tyre could give (1: all of it).
        const float grip = static_cast<float>(m_vehicle->getWheelInfo(static_cast<int>(i)).m_skidInfo);
        slip = std::max(slip, 1.0f - Mathf::Clamp01(grip));
    }
    return slip;
}

int RaycastVehicle::WheelsOnGround() const {
    int count = 0;
    for (size_t i = 0; i < m_wheels.size(); ++i)
        count += WheelOnGround(i) ? 1 : 0;
    return count;
}

}  // namespace sky
