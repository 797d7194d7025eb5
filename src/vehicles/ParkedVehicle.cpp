/*
 * Awake empties the seat, marks the vehicle EmptyOff, disables its driving parts and changes its
 * layer; Update waits for that status to change, undoes the last two steps and destroys the
 * component. Both directions share SetDrivingPartsEnabled, which needs m_status and m_chassis
 * filled before its first call.
 */
#include "vehicles/ParkedVehicle.h"

#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/CarComponents.h"
#include "vehicles/VehicleControl.h"

namespace skyline {

namespace {

template <typename Seat>
void EmptySeat(Seat* vehicle, sky::World& world) {
    if (!vehicle)
        return;
    if (sky::Transform* figure = vehicle->driver.Get())
        world.Destroy(figure->GetGameObject());
    // Clearing the ref matters as much as the flag: SeatedDriver::Follow throws out a figure that
    // is set while `driving` is false, and returns at once on a null one.
    vehicle->driver = nullptr;
    vehicle->driving = false;
}

}  // namespace

void ParkedVehicle::SetDrivingPartsEnabled(bool enabled) {
    if (AIVehicle* driver = m_status.Get())
        driver->SetEnabled(enabled);
    if (VehicleControl* control = GetComponent<VehicleControl>())
        control->SetEnabled(enabled);
    if (sky::RaycastVehicle* wheels = GetComponent<sky::RaycastVehicle>())
        wheels->SetEnabled(enabled);
    // Without its body the chassis's colliders stand as static ones, as the street furniture's do.
    if (sky::Rigidbody* chassis = m_chassis.Get())
        chassis->SetSimulated(enabled);
}

void ParkedVehicle::Describe(sky::TypeBuilder<ParkedVehicle>&) {}

void ParkedVehicle::Awake() {
    EmptySeat(GetComponent<CarComponents>(), GetWorld());
    EmptySeat(GetComponent<BikeComponents>(), GetWorld());
    m_status = GetComponent<AIVehicle>();
    m_chassis = GetComponent<sky::Rigidbody>();
    if (AIVehicle* status = m_status.Get())
        status->vehicleStatus = VehicleStatus::EmptyOff;
    SetDrivingPartsEnabled(false);
    // Saved before the change to "Props" so Update can restore it; without such a layer the
    // vehicle just keeps its own.
    m_drivingLayer = GetGameObject().Layer();
    const int props = GetWorld().Settings().LayerByName("Props");
    if (props >= 0)
        GetGameObject().SetLayer(props);
}

void ParkedVehicle::Update() {
    const AIVehicle* status = m_status.Get();
    // With no AIVehicle there is no status to wait for, so the first Update restores the vehicle.
    if (status && status->vehicleStatus == VehicleStatus::EmptyOff)
        return;
    GetGameObject().SetLayer(m_drivingLayer);
    SetDrivingPartsEnabled(true);
    GetWorld().Destroy(*this);
}

}  // namespace skyline
