#pragma once
// The play scene's driving-controls manager. For now it owns only the input control mode that the hero input
// and the hero camera read.
//
// The mode is chosen when the manager is created, first match wins: the mode requested on the command line
// (SetRequestedMode, called by the app for --controls), the "mode" key ("simple" or "touch") of the
// "controls" section of the project settings, the scene's own controlMode field (simple unless the scene says
// otherwise). The player's choice in the options (GameOptions) replaces the last two once the options are
// applied.

#include <optional>
#include <string_view>

#include "platform/scene/Component.h"
#include "vehicles/ControlMode.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class GameControl : public sky::Behaviour {
    SKY_COMPONENT(GameControl, sky::Behaviour)

public:
    /// Content fields: "controlMode".
    static void Describe(sky::TypeBuilder<GameControl>& t);

    /// The live manager of the current play scene (null when none exists).
    static sky::Ref<GameControl> manager;

    /// The mode the hero and the camera read: the manager's, or simple when there is no manager.
    static ControlMode CurrentMode();
    /// Requests a mode for every manager created from now on; nullopt hands the choice back to the settings.
    static void SetRequestedMode(std::optional<ControlMode> mode) { s_requestedMode = mode; }
    /// Whether the command line chose the mode (the player's stored choice then waits for the next run).
    static bool HasRequestedMode() { return s_requestedMode.has_value(); }
    /// Parses "simple" or "touch"; false (and `mode` unchanged) for anything else.
    static bool ParseControlMode(std::string_view text, ControlMode& mode);

    void Awake() override;
    void OnDestroy() override;

    /// Which controls the hero and the camera read.
    ControlMode controlMode = ControlMode::simple;

private:
    void ApplyConfiguredMode();

    static std::optional<ControlMode> s_requestedMode;
};

}  // namespace skyline
