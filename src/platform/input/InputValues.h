#pragma once
// The named axes and buttons of the "input" settings, computed once per frame from what the devices reported
// (DeviceState), with scripted overrides on top. Also the key side of the on-screen controls (keys bound to
// an on-screen axis or button), handed to OnScreenControls.
//
// Keyboard axes ramp: towards ±1 at `sensitivity` units per second while a key is held, back to 0 at
// `gravity` per second when released, and (with `snap`) straight to 0 when the opposite key is pressed.

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/input/EdgeTracker.h"
#include "platform/input/InputBindings.h"

namespace sky {

class DeviceState;

class InputValues {
public:
    explicit InputValues(InputBindings bindings);

    const InputBindings& Bindings() const { return m_bindings; }

    /// Computes this frame's axes, then latches the buttons' edges (after the devices' keys were latched).
    void Update(const DeviceState& devices, float dt);
    /// Computes the key side of the on-screen axes and buttons (see OnScreenControls::Latch).
    void UpdateOnScreenKeys(const DeviceState& devices, float dt);
    const std::vector<float>& OnScreenKeyAxes() const { return m_onScreenKeyAxes; }
    const std::vector<uint8_t>& OnScreenKeyButtons() const { return m_onScreenKeyButtons; }

    // Scripted overrides; false when the settings define no such name.
    /// Sets the axis to `value` until cleared (nullopt hands it back to the devices).
    bool SetScriptedAxis(InputId id, std::optional<float> value);
    bool SetScriptedButton(InputId id, bool held);
    /// Replaces the keys of the plain and the on-screen button named `name` (a player's rebinding); false
    /// when neither exists. Takes effect from the next frame.
    bool SetButtonKeys(std::string_view name, const std::vector<KeyCode>& keys);
    /// Sets the dead zone (0..0.99) of every axis read from a game-pad stick or trigger.
    void SetGamepadDeadZone(float dead);

    // Queries. An unknown name reads 0 / false and logs one error naming it.
    float GetAxis(InputId id, std::string_view name = {}) const;
    bool GetButton(InputId id, std::string_view name = {}) const;
    bool GetButtonDown(InputId id, std::string_view name = {}) const;
    bool GetButtonUp(InputId id, std::string_view name = {}) const;
    /// Whether anything has queried this axis or button yet (what the F1 list shows).
    bool WasRead(InputId id) const;

private:
    struct AxisState {
        float keys = 0.0f;  ///< the ramped key value
        float value = 0.0f;
        std::optional<float> scripted;
    };

    float EvaluateAxis(const DeviceState& devices, const AxisBinding& binding, float& rampedKeys,
                       float dt) const;
    /// The index of a button, or −1 after reporting the unknown name once.
    int ButtonIndex(InputId id, std::string_view name) const;
    void ReportUnknown(std::string_view kind, InputId id, std::string_view name) const;

    InputBindings m_bindings;
    std::vector<AxisState> m_axes;
    std::unordered_map<uint64_t, size_t> m_axisIndex;
    EdgeTracker m_buttons;
    std::vector<uint8_t> m_scriptedButtons;
    std::unordered_map<uint64_t, size_t> m_buttonIndex;
    std::vector<float> m_onScreenKeyAxes;
    std::vector<float> m_onScreenRamp;
    std::vector<uint8_t> m_onScreenKeyButtons;
    mutable std::vector<uint8_t> m_axisRead;
    mutable std::vector<uint8_t> m_buttonRead;
    mutable std::unordered_set<uint64_t> m_reportedUnknown;
};

}  // namespace sky
