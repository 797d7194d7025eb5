/*
 * Tracks the pointers holding a button in a bit mask and reports held or released to its named
 * slot when asked to contribute.
 */
#include "platform/input/OnScreenButton.h"

#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// Ids outside 0..31 give no bit, since shifting by 32 or more is undefined; pointer 3 gives 8.
uint32_t PointerBit(int pointer) {
    return pointer >= 0 && pointer < 32 ? (1u << pointer) : 0u;
}

}  // namespace

void OnScreenButton::Describe(TypeBuilder<OnScreenButton>& t) {
    t.Field("buttonName", &OnScreenButton::m_buttonName);
}

void OnScreenButton::SetButtonName(std::string name) {
    m_buttonName = std::move(name);
    ResolveSlots(GetWorld().System<InputSystem>().OnScreen());
}

void OnScreenButton::Release() {
    m_pointers = 0;
    m_tapped = false;
}

void OnScreenButton::ResolveSlots(OnScreenControls& controls) {
    m_slot = controls.ButtonSlot(InputId::Of(m_buttonName));
}

void OnScreenButton::Contribute(OnScreenControls& controls) {
    // A press and lift between two calls leaves the mask empty, so the tap flag reports it held
    // once.
    controls.ContributeButton(m_slot, IsPressed() || m_tapped);
    m_tapped = false;
}

void OnScreenButton::OnPointerDown(const PointerEvent& event) {
    m_pointers |= PointerBit(event.pointer);
    m_tapped = true;
}

void OnScreenButton::OnPointerUp(const PointerEvent& event) {
    m_pointers &= ~PointerBit(event.pointer);
}

}  // namespace sky
