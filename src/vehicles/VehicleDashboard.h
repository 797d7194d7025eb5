#pragma once
// The small dashboard shown while the hero drives: the speed in km/h and the gear ("R" reversing, "N"
// standing, "1".. forward, by speed band) of the vehicle the vehicle camera follows. The panel shows while
// the vehicle camera is on and its target has a car controller, and hides otherwise. A text is set again only
// when the number it shows changes.

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace sky {
class GameObject;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class VehicleCamera;
class VehicleControl;

class VehicleDashboard : public sky::Behaviour {
    SKY_COMPONENT(VehicleDashboard, sky::Behaviour)

public:
    /// Content fields: "vehicleCamera", "panel", "speedText", "gearText".
    static void Describe(sky::TypeBuilder<VehicleDashboard>& t);

    void Start() override;
    /// Shows or hides the panel and brings its readings up to date.
    void LateUpdate() override;

    /// The label of a gear: "R", "N" or the gear's number.
    static const char* GearLabel(int gear);

    sky::Ref<VehicleCamera> vehicleCamera;  ///< whose target is the vehicle driven
    sky::Ref<sky::GameObject> panel;        ///< shown while driving
    sky::Ref<sky::Text> speedText;          ///< "42 km/h"
    sky::Ref<sky::Text> gearText;           ///< "3"

private:
    /// The car controller of the vehicle driven now, or null.
    VehicleControl* Driven();
    void Show(bool shown);

    sky::Ref<sky::Transform> m_target;   ///< the last target seen (its controller is looked up when it changes)
    sky::Ref<VehicleControl> m_control;  ///< that target's controller
    int m_shownSpeed = -1;
    int m_shownGear = -100;
};

}  // namespace skyline
