#pragma once
// The player's own keys and game-pad buttons for the named controls (jump, punch...). A rebinding replaces
// the keys of one kind (keyboard, or pad buttons) of a control, on the plain and the on-screen button alike,
// and keeps the others (the mouse buttons always stay). It is stored as the key's code under
// "Options.Key.<control>" or "Options.Pad.<control>" (0 or absent: the settings' keys). A key or button that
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
    /// What a rebinding replaces.
    enum class Kind { Keyboard, Pad };

    /// The preference key of `control`'s rebinding of `kind`.
    static std::string OptionKey(std::string_view control, Kind kind = Kind::Keyboard);
    /// Whether `key` is a keyboard key (the kind a key rebinding replaces).
    static bool IsKeyboardKey(sky::KeyCode key);
    /// Whether `key` is a game-pad button.
    static bool IsPadButton(sky::KeyCode key);
    /// The name of the control or axis other than `except` that `key` drives, or "" when none does.
    static std::string UserOf(const sky::InputBindings& bindings, sky::KeyCode key, std::string_view except);
    /// The first key of `kind` in force for `control`, or KeyCode::None.
    static sky::KeyCode KeyOf(const sky::InputBindings& bindings, std::string_view control,
                              Kind kind = Kind::Keyboard);

    /// Records the settings' keys of `controls` (the first time) and puts the stored rebindings in force.
    void Apply(sky::InputSystem& input, const std::vector<std::string>& controls);
    /// Binds `key` (a keyboard key or a pad button) to `control` and stores it; "" on success, else the name
    /// of the control that has it.
    std::string Rebind(sky::InputSystem& input, std::string_view control, sky::KeyCode key);
    /// The settings' keys back for every control seen by Apply; the stored rebindings are forgotten.
    void ResetDefaults(sky::InputSystem& input);

private:
    static bool IsOfKind(sky::KeyCode key, Kind kind);
    void ApplyStored(sky::InputSystem& input, const std::string& control, Kind kind);
    void Bind(sky::InputSystem& input, std::string_view control, sky::KeyCode key);

    /// The settings' keys, recorded before any rebinding (the input system lives for the process).
    static inline std::map<std::string, std::vector<sky::KeyCode>, std::less<>> s_settingsKeys;
};

}  // namespace skyline
