#pragma once
// The player's own keyboard keys for the named controls (jump, punch...). A rebinding replaces the keyboard
// keys of a control, on the plain and the on-screen button alike, and keeps its mouse and game-pad buttons;
// it is stored as the key's code under "Options.Key.<control>" (0 or absent: the settings' keys). A key that
// another control or a movement axis already uses is refused, naming that user. Reset puts the settings'
// keys back and forgets the stored ones.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace sky {
class InputBindings;
class InputSystem;
}  // namespace sky

namespace skyline {

class KeyBindings {
public:
    /// The preference key of `control`'s rebinding.
    static std::string OptionKey(std::string_view control);
    /// Whether `key` is a keyboard key (the kind a rebinding replaces).
    static bool IsKeyboardKey(sky::KeyCode key);
    /// The name of the control or axis other than `except` that `key` drives, or "" when none does.
    static std::string UserOf(const sky::InputBindings& bindings, sky::KeyCode key, std::string_view except);
    /// The first keyboard key in force for `control`, or KeyCode::None.
    static sky::KeyCode KeyOf(const sky::InputBindings& bindings, std::string_view control);

    /// Records the settings' keys of `controls` (the first time) and puts the stored rebindings in force.
    void Apply(sky::InputSystem& input, const std::vector<std::string>& controls);
    /// Binds `key` to `control` and stores it; "" on success, else the name of the control that has it.
    std::string Rebind(sky::InputSystem& input, std::string_view control, sky::KeyCode key);
    /// The settings' keys back for every control seen by Apply; the stored rebindings are forgotten.
    void ResetDefaults(sky::InputSystem& input);

private:
    void Bind(sky::InputSystem& input, std::string_view control, sky::KeyCode key);

    /// The settings' keys, recorded before any rebinding (the input system lives for the process).
    static inline std::map<std::string, std::vector<sky::KeyCode>, std::less<>> s_settingsKeys;
};

}  // namespace skyline
