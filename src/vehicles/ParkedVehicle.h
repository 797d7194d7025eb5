#pragma once
// A vehicle left at the kerb: nobody at the wheel (the figure its model seats there is removed as it wakes), its
// chassis body and driving parts switched off (its colliders then stand as static ones), so while it stands it
// costs no wheel rays, no simulation and next to nothing a frame, and on the "Props" layer like the city's
// other street furniture, so traffic passing in its lane beside it does not brake for it. Once someone takes the wheel (its `vehicleStatus` leaves EmptyOff: the hero's get-in
// sequence) it is back on its own layer, the chassis is simulated and it drives like any other vehicle; the
// component's work is then done and it removes itself.

#include "platform/scene/Component.h"

namespace sky {
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class AIVehicle;

class ParkedVehicle : public sky::Behaviour {
    SKY_COMPONENT(ParkedVehicle, sky::Behaviour)

public:
    /// No content fields.
    static void Describe(sky::TypeBuilder<ParkedVehicle>& t);

    /// Empties the seat, parks the engine and holds the chassis.
    void Awake() override;
    /// Lets the chassis go once somebody drives.
    void Update() override;

private:
    /// The chassis body, the wheels, the controller and the traffic driver, which have nothing to do while it
    /// stands.
    void SetDrivingPartsEnabled(bool enabled);

    sky::Ref<AIVehicle> m_status;
    sky::Ref<sky::Rigidbody> m_chassis;
    int m_drivingLayer = 0;  ///< the vehicle's own layer, while parked on "Props"
};

}  // namespace skyline
