/*
 * Sums the movement of one captured pointer between contributions and reports it, scaled, on two
 * axes. Other pointers are ignored while one holds the pad.
 */
#include "platform/input/OnScreenTouchPad.h"

#include "platform/input/OnScreenControls.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void OnScreenTouchPad::Describe(TypeBuilder<OnScreenTouchPad>& t) {
    t.Field("horizontalAxisName", &OnScreenTouchPad::m_horizontalAxisName);
    t.Field("verticalAxisName", &OnScreenTouchPad::m_verticalAxisName);
    t.Field("sensitivity", &OnScreenTouchPad::m_sensitivity);
}

// Movement not yet contributed is discarded, including when the owning pointer lifts.
void OnScreenTouchPad::Release() {
    m_frameDelta = {};
    m_pointer = -1;
}

void OnScreenTouchPad::ResolveSlots(OnScreenControls& controls) {
    m_horizontalSlot = controls.AxisSlot(InputId::Of(m_horizontalAxisName));
    m_verticalSlot = controls.AxisSlot(InputId::Of(m_verticalAxisName));
}

void OnScreenTouchPad::Contribute(OnScreenControls& controls) {
    controls.ContributeAxis(m_horizontalSlot, m_frameDelta.x * m_sensitivity);
    // Negated because pixels count downwards: a delta of (20, -10) at sensitivity 0.1 reads 2 and
    // 1.
    controls.ContributeAxis(m_verticalSlot, -m_frameDelta.y * m_sensitivity);
    // Without this reset a finger at rest would keep reporting its earlier movement.
    m_frameDelta = {};
}

void OnScreenTouchPad::OnPointerDown(const PointerEvent& event) {
    if (m_pointer < 0)
        m_pointer = event.pointer;
}

void OnScreenTouchPad::OnPointerDrag(const PointerEvent& event) {
    if (event.pointer == m_pointer)
        m_frameDelta = m_frameDelta + event.delta;
}

void OnScreenTouchPad::OnPointerUp(const PointerEvent& event) {
    if (event.pointer == m_pointer)
        Release();
}

}  // namespace sky
