#pragma once
// The traffic driver of one vehicle, and the switch of who drives it (`vehicleStatus`): the driver itself
// (AI) round its waypoint loop, the player (the hero's get-in sequence sets Player), or nobody (EmptyOn with
// the engine running, EmptyOff parked), in which case the hand brake holds the vehicle where it stands.
//
// Driving the loop: the driver steers for a point `lookAhead` metres along its loop, holds `cruiseSpeed`, and
// slows for the corners and to a stop for anything in its lane ahead (the car in front, the hero standing in
// the road), looking `stoppingDistance` plus its braking distance ahead. A driver looks ahead every
// kLookInterval frames (the drivers of a street take turns) and counts the way it made in between.

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "vehicles/VehicleControl.h"
#include "vehicles/VehicleStatus.h"

namespace sky {
class InputSystem;
class PhysicsWorld;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class AIVehicle : public sky::Behaviour {
    SKY_COMPONENT(AIVehicle, sky::Behaviour)

public:
    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<AIVehicle>& t);

    void Awake() override;
    /// Hands this frame's controls to the car controller, from whoever drives.
    void Update() override;

    /// Gives the driver a closed loop of points (world space, on the road) and starts at the point nearest to
    /// the vehicle.
    void SetLoop(std::vector<sky::Vector3> points);
    const std::vector<sky::Vector3>& Loop() const { return waypoints; }
    /// The loop point the driver is heading for.
    size_t NextWaypoint() const { return m_next; }
    /// True while something in the lane ahead holds the driver back.
    bool IsBlocked() const { return m_blocked; }

    VehicleStatus vehicleStatus = VehicleStatus::EmptyOff;
    std::vector<sky::Vector3> waypoints;  ///< the loop, world space
    float cruiseSpeed = 11.0f;            ///< m/s on the straight (about 40 km/h)
    float cornerSpeed = 5.0f;             ///< m/s through a 90° corner
    float lookAhead = 7.0f;               ///< metres along the loop the driver steers for
    float stoppingDistance = 4.0f;        ///< metres kept clear in front of the bumper
    float laneHalfWidth = 1.2f;           ///< metres either side of the lane the driver watches
    float steerGain = 2.0f;               ///< steering per radian of heading error (0.5 rad: full lock)
    float frontOffset = 2.0f;             ///< metres from the vehicle's origin to its front bumper
    sky::LayerMask obstacleLayers;        ///< what the driver stops for (cars, the hero, enemies)

private:
    DriveInput DriveLoop(const sky::Vector3& position, const sky::Vector3& forward, float speed);
    /// Distance to the nearest obstacle in the lane ahead, or a large number.
    float ClearRoadAhead(const sky::Vector3& position, const sky::Vector3& forward, float range) const;
    void AdvanceWaypoints(const sky::Vector3& position);
    sky::Vector3 SteeringPoint(const sky::Vector3& position) const;
    /// How sharply the loop turns at the next waypoint: 0 straight on, 1 a right angle or more.
    float CornerSharpness() const;

    sky::Ref<VehicleControl> m_control;
    size_t m_next = 0;
    bool m_blocked = false;
    float m_gap = 0.0f;      ///< distance to what is ahead at the last look, less the way made since
    int m_lookCountdown = 0;  ///< frames until the driver looks ahead again
};

}  // namespace skyline
