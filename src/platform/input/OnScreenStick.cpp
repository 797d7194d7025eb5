/*
 * Turns the position of one captured pointer into a two-axis deflection. The first pointer down
 * owns the stick until it lifts or the stick is released, and its deflection is contributed each
 * time without being cleared, so a finger held still keeps steering.
 */
#include "platform/input/OnScreenStick.h"

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void OnScreenStick::Describe(TypeBuilder<OnScreenStick>& t) {
    t.Field("horizontalAxisName", &OnScreenStick::m_horizontalAxisName);
    t.Field("verticalAxisName", &OnScreenStick::m_verticalAxisName);
}

void OnScreenStick::SetAxisNames(std::string horizontal, std::string vertical) {
    m_horizontalAxisName = std::move(horizontal);
    m_verticalAxisName = std::move(vertical);
    // The stored slots belong to the old names, so they are looked up again.
    ResolveSlots(GetWorld().System<InputSystem>().OnScreen());
}

void OnScreenStick::Release() {
    m_deflection = {};
    m_pointer = -1;
}

void OnScreenStick::ResolveSlots(OnScreenControls& controls) {
    m_horizontalSlot = controls.AxisSlot(InputId::Of(m_horizontalAxisName));
    m_verticalSlot = controls.AxisSlot(InputId::Of(m_verticalAxisName));
}

void OnScreenStick::Contribute(OnScreenControls& controls) {
    controls.ContributeAxis(m_horizontalSlot, m_deflection.x);
    controls.ContributeAxis(m_verticalSlot, m_deflection.y);
}

void OnScreenStick::Follow(const PointerEvent& event) {
    const Point2 center = event.rect.Center();
    const float halfWidth = event.rect.width * 0.5f;
    const float halfHeight = event.rect.height * 0.5f;
    // An empty rectangle would divide by zero; the last deflection is kept instead.
    if (halfWidth <= 0.0f || halfHeight <= 0.0f)
        return;
    // Screen y grows downwards, so y is subtracted the other way round. In a 200 by 100 rectangle
    // centred at (100, 50), a pointer at (150, 25) gives (0.5, 0.5).
    Point2 d{(event.position.x - center.x) / halfWidth, (center.y - event.position.y) / halfHeight};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Scaling by the length keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    if (length > 1.0f)
        d = d * (1.0f / length);
    m_deflection = d;
}

void OnScreenStick::OnPointerDown(const PointerEvent& event) {
    if (m_pointer >= 0)
        return;  // a second finger on a held stick is ignored
    m_pointer = event.pointer;
    Follow(event);
}

void OnScreenStick::OnPointerDrag(const PointerEvent& event) {
    if (event.pointer == m_pointer)
        Follow(event);
}

void OnScreenStick::OnPointerUp(const PointerEvent& event) {
    if (event.pointer == m_pointer)
        Release();
}

}  // namespace sky
