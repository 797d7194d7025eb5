#pragma once
// The "input" section of the project settings: named axes and buttons of the plain input, and the keys that
// drive the on-screen controls from a desktop. Parsed once at start-up; the frame uses the resolved ids and
// key codes only.
//
// Section layout (docs/input-settings.md has the defaults and every field):
//   { "axes":    [ {"name", "negative": [keys], "positive": [keys], "mouse": "X"|"Y"|"Wheel",
//                   "mouseModifier": key, "gamepadAxis": "LeftX"|..., "sensitivity", "gravity", "dead",
//                   "gamepadScale", "snap", "invert"} ],
//     "buttons": [ {"name", "keys": [keys]} ],
//     "onScreen": { "axes": [same as axes], "buttons": [same as buttons] } }

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/InputId.h"
#include "platform/input/KeyCode.h"

namespace sky {

enum class MouseAxis { None, X, Y, Wheel };
enum class GamepadAxis { None, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

/// One named axis. Its value is the largest in magnitude of its key pair, its mouse axis and its game-pad
/// axis.
struct AxisBinding {
    std::string name;
    InputId id;
    std::vector<KeyCode> negative;  ///< keys that push towards −1
    std::vector<KeyCode> positive;  ///< keys that push towards +1
    MouseAxis mouse = MouseAxis::None;
    KeyCode mouseModifier = KeyCode::None;  ///< when set, the mouse counts only while this key is held
    GamepadAxis gamepad = GamepadAxis::None;
    float sensitivity = 3.0f;   ///< keys: units per second towards the target; mouse: units per pixel (≥ 0)
    float gravity = 3.0f;       ///< keys: units per second back to 0 when released (≥ 0)
    float dead = 0.19f;         ///< game-pad dead zone (0..1)
    float gamepadScale = 1.0f;  ///< multiplies the game-pad value
    bool snap = true;           ///< keys: jump to 0 first when the opposite key is pressed
    bool invert = false;        ///< negates mouse and game-pad values (screen y grows downwards)
};

/// One named button, held while any of its keys is held.
struct ButtonBinding {
    std::string name;
    InputId id;
    std::vector<KeyCode> keys;
};

class InputBindings {
public:
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> onScreenAxes;       ///< keys that drive on-screen sticks of the same name
    std::vector<ButtonBinding> onScreenButtons;  ///< keys that press on-screen buttons of the same name

    /// Reads a section; `where` names the file in errors ("content/settings/project.json:
    /// /input/axes/2/..."). An empty object yields the defaults.
    static bool Parse(const nlohmann::json& section, std::string_view where, InputBindings& out,
                      std::string& error);
    /// The bindings used when the settings have no "input" section.
    static const InputBindings& Defaults();
    /// The default section as JSON (what the project settings file carries).
    static const nlohmann::json& DefaultSection();
};

}  // namespace sky
