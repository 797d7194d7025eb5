#pragma once
// A drag area whose two axes read how far the pointer that pressed it moved this frame, times `sensitivity`
// (x to the right, y up the screen). Values are not clamped: a fast swipe reads more than 1. Lifting or
// holding still reads 0.

#include <string>

#include "platform/input/OnScreenControl.h"

namespace sky {

class OnScreenTouchPad : public OnScreenControl {
    SKY_COMPONENT(OnScreenTouchPad, OnScreenControl)

public:
    static void Describe(TypeBuilder<OnScreenTouchPad>& t);

    /// The pointer dragging on the pad, or −1.
    int HeldBy() const { return m_pointer; }

    void Release() override;
    void Contribute(OnScreenControls& controls) override;
    void ResolveSlots(OnScreenControls& controls) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    std::string m_horizontalAxisName = "Camera X";
    std::string m_verticalAxisName = "Camera Y";
    float m_sensitivity = 0.1f;  ///< axis units per pixel dragged (≥ 0)
    Point2 m_frameDelta;         ///< pixels moved since the last contribution
    int m_pointer = -1;
    size_t m_horizontalSlot = 0;
    size_t m_verticalSlot = 0;
};

}  // namespace sky
