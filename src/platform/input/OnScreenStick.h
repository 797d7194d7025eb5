#pragma once
// A virtual joystick: pressing inside its rectangle grabs the knob, dragging deflects it (the rectangle's
// half-size is full deflection, the deflection is kept inside the unit circle), lifting returns it to rest.
// Its two axes read the deflection: x to the right, y up the screen, each −1..1.

#include <string>

#include "platform/input/OnScreenControl.h"

namespace sky {

class OnScreenStick : public OnScreenControl {
    SKY_COMPONENT(OnScreenStick, OnScreenControl)

public:
    static void Describe(TypeBuilder<OnScreenStick>& t);

    /// Knob to rest and both axes 0 (also lets go of the pointer that held it).
    void Release() override;
    /// Current deflection, each component −1..1 (y up the screen).
    Point2 Deflection() const { return m_deflection; }
    /// Renames the two axes it feeds (content normally sets the names).
    void SetAxisNames(std::string horizontal, std::string vertical);
    const std::string& HorizontalAxisName() const { return m_horizontalAxisName; }
    const std::string& VerticalAxisName() const { return m_verticalAxisName; }
    /// The pointer holding the knob, or −1.
    int HeldBy() const { return m_pointer; }

    void Contribute(OnScreenControls& controls) override;
    void ResolveSlots(OnScreenControls& controls) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void Follow(const PointerEvent& event);

    std::string m_horizontalAxisName = "HorizontalJoystick";
    std::string m_verticalAxisName = "VerticalJoystick";
    Point2 m_deflection;
    int m_pointer = -1;
    size_t m_horizontalSlot = 0;
    size_t m_verticalSlot = 0;
};

}  // namespace sky
