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

const sky::ButtonBinding* FindButton(const sky::InputBindings& bindings, std::string_view control) {
    for (const std::vector<sky::ButtonBinding>* list : {&bindings.buttons, &bindings.onScreenButtons}) {
        for (const sky::ButtonBinding& button : *list) {
            if (button.name == control)
                return &button;
        }
    }
    return nullptr;
}

}  // namespace

std::string KeyBindings::OptionKey(std::string_view control) {
    return sky::Concat("Options.Key.", control);
}

bool KeyBindings::IsKeyboardKey(sky::KeyCode key) {
    return key != sky::KeyCode::None && key < sky::KeyCode::Mouse0;
}

std::string KeyBindings::UserOf(const sky::InputBindings& bindings, sky::KeyCode key, std::string_view except) {
    for (const std::vector<sky::ButtonBinding>* list : {&bindings.buttons, &bindings.onScreenButtons}) {
        for (const sky::ButtonBinding& button : *list) {
            if (button.name != except && Uses(button.keys, key))
                return button.name;
        }
    }
    for (const std::vector<sky::AxisBinding>* list : {&bindings.axes, &bindings.onScreenAxes}) {
        for (const sky::AxisBinding& axis : *list) {
            if (Uses(axis.negative, key) || Uses(axis.positive, key) || axis.mouseModifier == key)
                return axis.name;
        }
    }
    return "";
}

sky::KeyCode KeyBindings::KeyOf(const sky::InputBindings& bindings, std::string_view control) {
    if (const sky::ButtonBinding* button = FindButton(bindings, control)) {
        for (sky::KeyCode key : button->keys) {
            if (IsKeyboardKey(key))
                return key;
        }
    }
    return sky::KeyCode::None;
}

void KeyBindings::Apply(sky::InputSystem& input, const std::vector<std::string>& controls) {
    for (const std::string& control : controls) {
        if (!s_settingsKeys.contains(control)) {
            if (const sky::ButtonBinding* button = FindButton(input.Bindings(), control))
                s_settingsKeys.emplace(control, button->keys);
        }
        const int code = sky::PreferenceStore::Default().GetInt(OptionKey(control), 0);
        if (code == 0)
            continue;
        const auto stored = static_cast<sky::KeyCode>(code);
        if (code < 0 || code >= static_cast<int>(sky::KeyCode::Mouse0) || sky::KeyCodeName(stored).empty()) {
            sky::Log::Warning(sky::Concat("options: ", OptionKey(control), " = ", code,
                                          " is not a keyboard key; the settings' keys stay"));
            sky::PreferenceStore::Default().SetInt(OptionKey(control), 0);
            continue;
        }
        if (UserOf(input.Bindings(), stored, control).empty())
            Bind(input, control, stored);
    }
}

std::string KeyBindings::Rebind(sky::InputSystem& input, std::string_view control, sky::KeyCode key) {
    if (!IsKeyboardKey(key) || sky::KeyCodeName(key).empty())
        return "not a keyboard key";
    if (std::string user = UserOf(input.Bindings(), key, control); !user.empty())
        return user;
    Bind(input, control, key);
    sky::PreferenceStore::Default().SetInt(OptionKey(control), static_cast<int>(key));
    return "";
}

void KeyBindings::ResetDefaults(sky::InputSystem& input) {
    for (const auto& [control, keys] : s_settingsKeys) {
        input.SetButtonKeys(control, keys);
        sky::PreferenceStore::Default().SetInt(OptionKey(control), 0);
    }
}

void KeyBindings::Bind(sky::InputSystem& input, std::string_view control, sky::KeyCode key) {
    auto settings = s_settingsKeys.find(control);
    std::vector<sky::KeyCode> keys{key};
    if (settings != s_settingsKeys.end()) {
        for (sky::KeyCode kept : settings->second) {
            if (!IsKeyboardKey(kept))
                keys.push_back(kept);  // the mouse and pad buttons stay
        }
    }
    input.SetButtonKeys(control, keys);
}

}  // namespace skyline
