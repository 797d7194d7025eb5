/*
 * Puts the player's own keys in force on top of those from the settings. Apply has to run first:
 * it records the settings' keys in a map shared by the whole process, then lays the stored codes
 * over them. Rebind checks a new key against the bindings in force, binds it and stores it;
 * ResetDefaults goes back to the recorded map. Both ways of setting a key end in Bind, which swaps
 * the keys of one kind and leaves the rest.
 */
#include "flow/KeyBindings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"

namespace skyline {

namespace {

bool Uses(const std::vector<sky::KeyCode>& keys, sky::KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Plain buttons are searched before on-screen ones, so where both lists hold the name, the plain
// button's keys are the ones read. Null when neither list has it.
const sky::ButtonBinding* FindButton(const sky::InputBindings& bindings, std::string_view control) {
    for (const std::vector<sky::ButtonBinding>* list : {&bindings.buttons, &bindings.onScreenButtons}) {
        for (const sky::ButtonBinding& button : *list) {
            if (button.name == control)
                return &button;
        }
    }
    return nullptr;
}

const char* KindName(KeyBindings::Kind kind) {
    return kind == KeyBindings::Kind::Pad ? "game-pad button" : "keyboard key";
}

}  // namespace

std::string KeyBindings::OptionKey(std::string_view control, Kind kind) {
    return sky::Concat(kind == Kind::Pad ? "Options.Pad." : "Options.Key.", control);
}

bool KeyBindings::IsKeyboardKey(sky::KeyCode key) {
    return key != sky::KeyCode::None && key < sky::KeyCode::Mouse0;
}

bool KeyBindings::IsPadButton(sky::KeyCode key) {
    return key >= sky::KeyCode::GamepadSouth && key <= sky::KeyCode::GamepadDpadRight;
}

// A code without a name is of neither kind, so numbers that fall between the named keys are turned
// down even when they lie inside the range.
bool KeyBindings::IsOfKind(sky::KeyCode key, Kind kind) {
    return !sky::KeyCodeName(key).empty() && (kind == Kind::Pad ? IsPadButton(key) : IsKeyboardKey(key));
}

std::string KeyBindings::UserOf(const sky::InputBindings& bindings, sky::KeyCode key, std::string_view except) {
    for (const std::vector<sky::ButtonBinding>* list : {&bindings.buttons, &bindings.onScreenButtons}) {
        for (const sky::ButtonBinding& button : *list) {
            if (button.name != except && Uses(button.keys, key))
                return button.name;
        }
    }
    // `except` exempts buttons only: a key that drives an axis, or acts as its mouse modifier, is
    // reported whatever the axis is called.
    for (const std::vector<sky::AxisBinding>* list : {&bindings.axes, &bindings.onScreenAxes}) {
        for (const sky::AxisBinding& axis : *list) {
            if (Uses(axis.negative, key) || Uses(axis.positive, key) || axis.mouseModifier == key)
                return axis.name;
        }
    }
    return "";
}

sky::KeyCode KeyBindings::KeyOf(const sky::InputBindings& bindings, std::string_view control, Kind kind) {
    if (const sky::ButtonBinding* button = FindButton(bindings, control)) {
        for (sky::KeyCode key : button->keys) {
            if (IsOfKind(key, kind))
                return key;
        }
    }
    return sky::KeyCode::None;
}

void KeyBindings::Apply(sky::InputSystem& input, const std::vector<std::string>& controls) {
    for (const std::string& control : controls) {
        // Only the first sight of a control is recorded. The input system outlives the scene, so
        // on a later call its bindings may already hold rebound keys, and recording those would
        // make ResetDefaults restore the wrong ones.
        if (!s_settingsKeys.contains(control)) {
            if (const sky::ButtonBinding* button = FindButton(input.Bindings(), control))
                s_settingsKeys.emplace(control, button->keys);
        }
        ApplyStored(input, control, Kind::Keyboard);
        ApplyStored(input, control, Kind::Pad);
    }
}

void KeyBindings::ApplyStored(sky::InputSystem& input, const std::string& control, Kind kind) {
    const std::string key = OptionKey(control, kind);
    const int code = sky::PreferenceStore::Default().GetInt(key, 0);
    if (code == 0)
        return;
    const auto stored = static_cast<sky::KeyCode>(code);
    // The kind is checked as well as the range: a keyboard code stored under a pad option is
    // dropped too.
    if (code < 0 || code > static_cast<int>(sky::KeyCode::GamepadDpadRight) || !IsOfKind(stored, kind)) {
        sky::Log::Warning(sky::Concat("options: ", key, " = ", code, " is not a ", KindName(kind),
                                      "; the settings' keys stay"));
        // Writing 0 turns the bad entry into "not set", so the warning does not come back at each
        // start.
        sky::PreferenceStore::Default().SetInt(key, 0);
        return;
    }
    if (UserOf(input.Bindings(), stored, control).empty())
        Bind(input, control, stored);
}

std::string KeyBindings::Rebind(sky::InputSystem& input, std::string_view control, sky::KeyCode key) {
    const Kind kind = IsPadButton(key) ? Kind::Pad : Kind::Keyboard;
    // A mouse button counts as Keyboard in the line above but is no keyboard key, so it is refused
    // here.
    if (!IsOfKind(key, kind))
        return "not a key or pad button";
    // The control itself is left out of the search, so pressing the key it already has succeeds.
    // Any non-empty result means that nothing was bound or stored.
    if (std::string user = UserOf(input.Bindings(), key, control); !user.empty())
        return user;
    Bind(input, control, key);
    sky::PreferenceStore::Default().SetInt(OptionKey(control, kind), static_cast<int>(key));
    return "";
}

void KeyBindings::ResetDefaults(sky::InputSystem& input) {
    for (const auto& [control, keys] : s_settingsKeys) {
        // The whole recorded list goes back at once, both kinds and the mouse buttons together.
        input.SetButtonKeys(control, keys);
        for (Kind kind : {Kind::Keyboard, Kind::Pad})
            sky::PreferenceStore::Default().SetInt(OptionKey(control, kind), 0);
    }
}

void KeyBindings::Bind(sky::InputSystem& input, std::string_view control, sky::KeyCode key) {
    // The new key replaces those of its kind; the control's other keys (the other kind, the mouse) stay.
    const Kind kind = IsPadButton(key) ? Kind::Pad : Kind::Keyboard;
    // The new key goes first, so KeyOf finds it at once. With K, a control on Space, Mouse0 and
    // GamepadSouth ends up on K, Mouse0 and GamepadSouth.
    std::vector<sky::KeyCode> keys{key};
    if (const sky::ButtonBinding* button = FindButton(input.Bindings(), control)) {
        for (sky::KeyCode kept : button->keys) {
            if (!IsOfKind(kept, kind))
                keys.push_back(kept);
        }
    }
    input.SetButtonKeys(control, keys);
}

}  // namespace skyline
