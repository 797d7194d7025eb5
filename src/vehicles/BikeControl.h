#pragma once
// The bike's balance: a bike is a two-wheeled raycast vehicle (RaycastVehicle and VehicleControl on the same
// object), which on its own would topple. While someone rides it (its traffic driver's status is AI or
// Player, or it has no traffic driver) or hangs on its seat (the hero getting on or off) this keeps it
// upright, leaning into the turn the rider steers (more the faster it goes); abandoned, it lets go and the
// bike falls over.

#include "platform/scene/Component.h"

namespace sky {
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class AIVehicle;
class BikeComponents;
class VehicleControl;

class BikeControl : public sky::Behaviour {
    SKY_COMPONENT(BikeControl, sky::Behaviour)

public:
    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<BikeControl>& t);

    void Awake() override;
    /// Holds the lean (or lets go) before the physics step.
    void FixedUpdate() override;

    /// Whether someone rides the bike or hangs on its seat, so it is held upright.
    bool IsRidden() const;
    /// The lean the rider wants now, degrees (positive: to the right).
    float WantedLean() const;

    float maxLean = 25.0f;           ///< degrees of lean at full steering and speed
    float leanSpeed = 12.0f;         ///< m/s from which the bike leans fully into a turn
    float uprightStiffness = 60.0f;  ///< angular acceleration per unit of lean error, 1/s²
    float uprightDamping = 12.0f;    ///< angular acceleration per rad/s of roll rate, 1/s

private:
    sky::Ref<sky::Rigidbody> m_body;
    sky::Ref<VehicleControl> m_control;
    sky::Ref<AIVehicle> m_driver;
    sky::Ref<BikeComponents> m_points;
};

}  // namespace skyline
