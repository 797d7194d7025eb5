/*
 * Turns requests for axes, buttons and clicks into scripted input events, remembering the last
 * value sent for each axis and button. SetAxis and Hold compare against that record and send only
 * a change. Tap and Click send the press at once and leave the lift to the next BeginFrame, so
 * that call has to come before the frame's new requests.
 */
#include "autoplay/PilotHands.h"

#include <algorithm>

#include "platform/input/InputSystem.h"

namespace skyline {

namespace {

constexpr int kMouse = 0;

sky::InputScriptEvent MouseEvent(sky::ScriptAction action, sky::Point2 at) {
    sky::InputScriptEvent event;
    event.target = sky::ScriptTarget::Pointer;
    event.action = action;
    event.pointer = kMouse;
    event.x = at.x;
    event.y = at.y;
    return event;
}

}  // namespace

PilotHands::PilotHands(sky::InputSystem& input) : m_input(input) {}

// Matches on name, screen flag and kind, so an axis and a button of the same name keep separate
// records; a new control starts at 0. The reference holds only until a later Slot call grows
// m_held.
PilotHands::Held& PilotHands::Slot(const Control& control, bool axis) {
    auto found = std::find_if(m_held.begin(), m_held.end(), [&](const Held& held) {
        return held.axis == axis && held.control.onScreen == control.onScreen && held.control.name == control.name;
    });
    if (found != m_held.end())
        return *found;
    m_held.push_back({control, axis, 0.0f});
    return m_held.back();
}

void PilotHands::Send(const Held& held) {
    sky::InputScriptEvent event;
    event.name = held.control.name;
    event.id = sky::InputId::Of(held.control.name);
    if (held.axis) {
        event.target = held.control.onScreen ? sky::ScriptTarget::OnScreenAxis : sky::ScriptTarget::Axis;
        event.action = sky::ScriptAction::Set;
        // At 0 event.value stays as constructed, which hands the axis back to the devices.
        if (held.value != 0.0f)
            event.value = held.value;
    } else {
        event.target = held.control.onScreen ? sky::ScriptTarget::OnScreenButton : sky::ScriptTarget::Button;
        event.action = held.value != 0.0f ? sky::ScriptAction::Hold : sky::ScriptAction::Release;
    }
    m_input.Inject(std::move(event));
}

void PilotHands::SetAxis(const Control& axis, float value) {
    Held& held = Slot(axis, true);
    if (held.value == value)
        return;
    held.value = value;
    Send(held);
}

void PilotHands::Hold(const Control& button, bool down) {
    Held& held = Slot(button, false);
    const float value = down ? 1.0f : 0.0f;
    if (held.value == value)
        return;
    held.value = value;
    Send(held);
}

void PilotHands::Tap(const Control& button) {
    // A button already down is left out of m_tapped, so BeginFrame does not let go of one that
    // Hold keeps down.
    if (Slot(button, false).value != 0.0f)
        return;
    Hold(button, true);
    m_tapped.push_back(button);
}

void PilotHands::Click(sky::Point2 at) {
    if (m_clickPending)
        return;
    m_input.Inject(MouseEvent(sky::ScriptAction::PointerDown, at));
    m_clickPending = true;
    m_clickAt = at;
}

void PilotHands::ReleaseAll() {
    for (Held& held : m_held) {
        if (held.value != 0.0f) {
            held.value = 0.0f;
            Send(held);
        }
    }
    // The loop has already let these go; if they stayed listed, the next BeginFrame would release
    // a button pressed again since.
    m_tapped.clear();
}

void PilotHands::BeginFrame() {
    for (const Control& button : m_tapped)
        Hold(button, false);
    m_tapped.clear();
    if (m_clickPending) {
        m_input.Inject(MouseEvent(sky::ScriptAction::PointerUp, m_clickAt));
        m_clickPending = false;
    }
}

}  // namespace skyline
