/*
 * Shows the speed and gear of the vehicle the camera follows. After Start hides the panel, each
 * LateUpdate finds the car controller through the camera's target, shows or hides the panel by
 * whether there is one, then rewrites the changed readings. The last target, its controller and
 * the last shown numbers are kept between frames.
 */
#include "vehicles/VehicleDashboard.h"

#include <cmath>
#include <cstdio>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleControl.h"

namespace skyline {

namespace {
constexpr float kKilometresPerHourPerMetrePerSecond = 3.6f;
}  // namespace

void VehicleDashboard::Describe(sky::TypeBuilder<VehicleDashboard>& t) {
    t.Field("vehicleCamera", &VehicleDashboard::vehicleCamera);
    t.Field("panel", &VehicleDashboard::panel);
    t.Field("speedText", &VehicleDashboard::speedText);
    t.Field("gearText", &VehicleDashboard::gearText);
}

const char* VehicleDashboard::GearLabel(int gear) {
    static constexpr const char* kForward[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (gear < 0)
        return "R";
    if (gear == 0)
        return "N";
    // Gears past the table share its last label: gear 12 is cut to 9 and reads index 8, "9".
    constexpr int kTop = static_cast<int>(std::size(kForward));
    return kForward[(gear < kTop ? gear : kTop) - 1];
}

void VehicleDashboard::Start() {
    Show(false);
}

VehicleControl* VehicleDashboard::Driven() {
    const VehicleCamera* camera = vehicleCamera.Get();
    if (!camera || !camera->IsActiveAndEnabled())
        return nullptr;
    sky::Transform* target = camera->target.Get();
    // The component lookup runs only when the target changes, so a controller added later to the
    // same target goes unnoticed.
    if (target != m_target.Get()) {
        m_target = target;
        m_control = target ? target->GetGameObject().GetComponent<VehicleControl>() : nullptr;
    }
    return m_control.Get();
}

void VehicleDashboard::LateUpdate() {
    const VehicleControl* control = Driven();
    Show(control != nullptr);
    if (!control)
        return;
    // The sign is dropped, so reversing reads positive: -11.7 m/s gives 42.12 and shows 42.
    const int speed =
        static_cast<int>(std::lround(std::abs(control->ForwardSpeed()) * kKilometresPerHourPerMetrePerSecond));
    if (speed != m_shownSpeed && speedText) {
        m_shownSpeed = speed;
        char text[24];
        std::snprintf(text, sizeof text, "%d km/h", speed);
        speedText->SetText(text);
    }
    const int gear = control->Gear();
    if (gear != m_shownGear && gearText) {
        m_shownGear = gear;
        gearText->SetText(GearLabel(gear));
    }
}

void VehicleDashboard::Show(bool shown) {
    sky::GameObject* shownPanel = panel.Get();
    if (shownPanel && shownPanel->ActiveSelf() != shown)
        shownPanel->SetActive(shown);
}

}  // namespace skyline
