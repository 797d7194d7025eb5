/*
 * Turns one frame's device state into named axis and button values. The constructor sizes its
 * vectors to match the bindings and maps name hashes to indices, so one index reaches a control's
 * binding, state and read flag. Update and UpdateOnScreenKeys share EvaluateAxis, and both need
 * the device keys latched beforehand. Queries return what the last update computed; the only
 * things they change are the read flags and the set of unknown names already reported.
 */
#include "platform/input/InputValues.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/DeviceState.h"

namespace sky {

namespace {

// Compares by size but returns the signed value: 0.4 and -0.9 give -0.9. On a tie the first
// argument wins, which for the callers here is the value gathered so far.
float LargerDeflection(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

bool AnyHeld(const EdgeTracker& keys, const std::vector<KeyCode>& codes) {
    for (KeyCode code : codes) {
        if (keys.Held(static_cast<size_t>(code)))
            return true;
    }
    return false;
}

// Rescales the travel beyond the dead zone so that output starts at 0 instead of jumping at its
// edge. With dead 0.2, a raw -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, then -0.5 before scale and
// inversion. The dead zone must stay below 1 or the division breaks down.
float GamepadValue(const AxisBinding& binding, float raw) {
    const float magnitude = std::fabs(raw);
    if (magnitude < binding.dead)
        return 0.0f;
    const float scaled = (magnitude - binding.dead) / (1.0f - binding.dead);
    return std::copysign(scaled, raw) * binding.gamepadScale * (binding.invert ? -1.0f : 1.0f);
}

}  // namespace

InputValues::InputValues(InputBindings bindings) : m_bindings(std::move(bindings)) {
    m_axes.resize(m_bindings.axes.size());
    m_axisRead.resize(m_bindings.axes.size(), 0);
    m_buttonRead.resize(m_bindings.buttons.size(), 0);
    for (size_t i = 0; i < m_bindings.axes.size(); ++i)
        m_axisIndex.emplace(m_bindings.axes[i].id.hash, i);
    m_buttons.Resize(m_bindings.buttons.size());
    m_scriptedButtons.resize(m_bindings.buttons.size(), 0);
    for (size_t i = 0; i < m_bindings.buttons.size(); ++i)
        m_buttonIndex.emplace(m_bindings.buttons[i].id.hash, i);
    m_onScreenKeyAxes.resize(m_bindings.onScreenAxes.size(), 0.0f);
    // The key ramp is stored apart from the resulting value, because a mouse or game-pad reading
    // can replace the result and must not become the ramp's next starting point.
    m_onScreenRamp.resize(m_bindings.onScreenAxes.size(), 0.0f);
    m_onScreenKeyButtons.resize(m_bindings.onScreenButtons.size(), 0);
}

// ---- values ----

float InputValues::EvaluateAxis(const DeviceState& devices, const AxisBinding& binding, float& rampedKeys,
                                float dt) const {
    const EdgeTracker& keys = devices.keys;
    const bool positive = AnyHeld(keys, binding.positive);
    const bool negative = AnyHeld(keys, binding.negative);
    // Opposite keys held together cancel to 0, so the axis then falls back at the gravity rate.
    const float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    if (target != 0.0f) {
        // The product is negative only when the ramp is still on the other side of 0. At
        // sensitivity 3 and dt 0.1, pressing negative at 0.6 gives -0.3 with snap, but 0.3 without
        // it.
        if (binding.snap && rampedKeys * target < 0.0f)
            rampedKeys = 0.0f;
        rampedKeys = Mathf::MoveTowards(rampedKeys, target, binding.sensitivity * dt);
    } else {
        rampedKeys = Mathf::MoveTowards(rampedKeys, 0.0f, binding.gravity * dt);
    }
    float value = rampedKeys;
    const bool mouseCounts =
        binding.mouseModifier == KeyCode::None || keys.Held(static_cast<size_t>(binding.mouseModifier));
    if (binding.mouse != MouseAxis::None && mouseCounts) {
        const float raw = binding.mouse == MouseAxis::X   ? devices.mouseDelta.x
                          : binding.mouse == MouseAxis::Y ? devices.mouseDelta.y
                                                          : devices.wheel;
        // Mouse movement is already a per-frame amount, so it is not multiplied by dt. Inversion
        // applies to mouse and game pad, not to keys.
        value = LargerDeflection(value, raw * binding.sensitivity * (binding.invert ? -1.0f : 1.0f));
    }
    if (binding.gamepad != GamepadAxis::None) {
        value = LargerDeflection(
            value, GamepadValue(binding, devices.gamepadAxes[static_cast<size_t>(binding.gamepad)]));
    }
    return value;
}

void InputValues::Update(const DeviceState& devices, float dt) {
    for (size_t i = 0; i < m_axes.size(); ++i) {
        AxisState& axis = m_axes[i];
        // Evaluated even while a script overrides the axis, so the key ramp is up to date when the
        // axis is handed back.
        const float fromDevices = EvaluateAxis(devices, m_bindings.axes[i], axis.keys, dt);
        axis.value = axis.scripted ? *axis.scripted : fromDevices;
    }
    // Script and keys are combined with OR: a scripted release does not let go of a button whose
    // key is still down.
    for (size_t i = 0; i < m_bindings.buttons.size(); ++i)
        m_buttons.SetRaw(i, m_scriptedButtons[i] != 0 || AnyHeld(devices.keys, m_bindings.buttons[i].keys));
    m_buttons.Latch();
}

// Each on-screen axis keeps its own ramp between frames. The button results are plain held flags;
// no edges are computed for them here.
void InputValues::UpdateOnScreenKeys(const DeviceState& devices, float dt) {
    for (size_t i = 0; i < m_onScreenKeyAxes.size(); ++i)
        m_onScreenKeyAxes[i] = EvaluateAxis(devices, m_bindings.onScreenAxes[i], m_onScreenRamp[i], dt);
    for (size_t i = 0; i < m_onScreenKeyButtons.size(); ++i)
        m_onScreenKeyButtons[i] = AnyHeld(devices.keys, m_bindings.onScreenButtons[i].keys);
}

bool InputValues::SetScriptedAxis(InputId id, std::optional<float> value) {
    const auto it = m_axisIndex.find(id.hash);
    if (it == m_axisIndex.end())
        return false;
    m_axes[it->second].scripted = value;
    return true;
}

// The flag stays set until another call clears it, so a held button needs no event in the frames
// between.
bool InputValues::SetScriptedButton(InputId id, bool held) {
    const auto it = m_buttonIndex.find(id.hash);
    if (it == m_buttonIndex.end())
        return false;
    m_scriptedButtons[it->second] = held;
    return true;
}

// ---- queries ----

float InputValues::GetAxis(InputId id, std::string_view name) const {
    const auto it = m_axisIndex.find(id.hash);
    if (it != m_axisIndex.end()) {
        m_axisRead[it->second] = 1;
        return m_axes[it->second].value;
    }
    ReportUnknown("axis", id, name);
    return 0.0f;
}

// Axes are looked up first, so a name used for both an axis and a button answers for the axis.
// Asking neither marks the control as read nor reports an unknown name.
bool InputValues::WasRead(InputId id) const {
    if (const auto axis = m_axisIndex.find(id.hash); axis != m_axisIndex.end())
        return m_axisRead[axis->second] != 0;
    const auto button = m_buttonIndex.find(id.hash);
    return button != m_buttonIndex.end() && m_buttonRead[button->second] != 0;
}

// Also marks the button as read. Callers must test for -1 before casting to size_t, where it would
// become a huge index.
int InputValues::ButtonIndex(InputId id, std::string_view name) const {
    const auto it = m_buttonIndex.find(id.hash);
    if (it != m_buttonIndex.end()) {
        m_buttonRead[it->second] = 1;
        return static_cast<int>(it->second);
    }
    ReportUnknown("button", id, name);
    return -1;
}

bool InputValues::GetButton(InputId id, std::string_view name) const {
    const int i = ButtonIndex(id, name);
    return i >= 0 && m_buttons.Held(static_cast<size_t>(i));
}

bool InputValues::GetButtonDown(InputId id, std::string_view name) const {
    const int i = ButtonIndex(id, name);
    return i >= 0 && m_buttons.Down(static_cast<size_t>(i));
}

bool InputValues::GetButtonUp(InputId id, std::string_view name) const {
    const int i = ButtonIndex(id, name);
    return i >= 0 && m_buttons.Up(static_cast<size_t>(i));
}

void InputValues::ReportUnknown(std::string_view kind, InputId id, std::string_view name) const {
    // The insert fails for a hash already reported, which keeps a query repeated each frame from
    // flooding the log.
    if (!m_reportedUnknown.insert(id.hash).second)
        return;
    const std::string what = name.empty() ? Concat("an id (hash ", id.hash, ")") : Concat("\"", name, "\"");
    Log::Error(Concat("input: no ", kind, " named ", what, " in the \"input\" settings (expected one of the ",
                      kind, " names defined there; names are case-sensitive)"));
}

bool InputValues::SetButtonKeys(std::string_view name, const std::vector<KeyCode>& keys) {
    bool found = false;
    // Both lists are searched to the end, since a plain and an on-screen button may share the
    // name. An empty key list leaves the button without keys.
    for (std::vector<ButtonBinding>* list : {&m_bindings.buttons, &m_bindings.onScreenButtons}) {
        for (ButtonBinding& button : *list) {
            if (button.name == name) {
                button.keys = keys;
                found = true;
            }
        }
    }
    return found;
}

void InputValues::SetGamepadDeadZone(float dead) {
    // The upper limit keeps the divisor 1 - dead in GamepadValue at 0.01 or more.
    const float clamped = std::clamp(dead, 0.0f, 0.99f);
    for (std::vector<AxisBinding>* list : {&m_bindings.axes, &m_bindings.onScreenAxes}) {
        for (AxisBinding& axis : *list) {
            if (axis.gamepad != GamepadAxis::None)
                axis.dead = clamped;
        }
    }
}

}  // namespace sky
