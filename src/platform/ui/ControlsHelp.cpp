/*
 * Turns the input bindings into display text, in two fixed sections. Describe goes through the
 * axes and then the buttons of each section; AxisKeys and KeyList build the text of a line, and
 * both name single keys through KeyLabel. A control gets a line only if it has some input to show
 * and the filter, when there is one, accepts it. Nothing is kept between calls.
 */
#include "platform/ui/ControlsHelp.h"

#include <array>
#include <cctype>

namespace sky {

namespace {

constexpr std::string_view kGamepadPrefix = "Gamepad";
constexpr std::string_view kAlphaPrefix = "Alpha";
constexpr std::array<const char*, 5> kMouseButtons = {"left mouse button", "right mouse button",
                                                      "middle mouse button", "mouse back button",
                                                      "mouse forward button"};

// "LeftArrow" -> "Left Arrow".
std::string SplitWords(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // A space goes in only where a capital follows a lower-case letter, so runs of capitals
        // and digits stay joined. The casts matter because isupper and islower are undefined for
        // negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
            std::islower(static_cast<unsigned char>(name[i - 1]))) {
            out += ' ';
        }
        out += name[i];
    }
    return out;
}

const char* MouseAxisLabel(MouseAxis axis) {
    switch (axis) {
        case MouseAxis::X:
            return "mouse left / right";
        case MouseAxis::Y:
            return "mouse up / down";
        case MouseAxis::Wheel:
            return "mouse wheel";
        case MouseAxis::None:
            break;
    }
    return "";
}

const char* GamepadAxisLabel(GamepadAxis axis) {
    switch (axis) {
        // Both directions of a stick share one label, so the text names the stick and not the
        // direction.
        case GamepadAxis::LeftX:
        case GamepadAxis::LeftY:
            return "pad left stick";
        case GamepadAxis::RightX:
        case GamepadAxis::RightY:
            return "pad right stick";
        case GamepadAxis::TriggerLeft:
            return "pad left trigger";
        case GamepadAxis::TriggerRight:
            return "pad right trigger";
        case GamepadAxis::None:
            break;
    }
    return "";
}

void AppendPart(std::string& text, std::string_view part) {
    // Empty labels are dropped here, so the separator stands only between two real parts.
    if (part.empty())
        return;
    if (!text.empty())
        text += ";  ";
    text += part;
}

}  // namespace

std::string ControlsHelp::KeyLabel(KeyCode key) {
    const auto code = static_cast<int>(key);
    // Relies on the mouse keys being numbered in a row from Mouse0, in the order of kMouseButtons:
    // an offset of 1 is the right button. Offsets outside the table fall through to the key's
    // name.
    const int mouse = code - static_cast<int>(KeyCode::Mouse0);
    if (mouse >= 0 && mouse < static_cast<int>(kMouseButtons.size()))
        return kMouseButtons[static_cast<size_t>(mouse)];
    const std::string_view name = KeyCodeName(key);
    // "Alpha1" becomes "1", and below "GamepadSouth" becomes "pad South".
    if (name.starts_with(kAlphaPrefix))
        return std::string(name.substr(kAlphaPrefix.size()));
    if (name.starts_with(kGamepadPrefix))
        return "pad " + SplitWords(name.substr(kGamepadPrefix.size()));
    return SplitWords(name);
}

std::string ControlsHelp::KeyList(const std::vector<KeyCode>& keys) {
    std::string text;
    for (KeyCode key : keys) {
        if (!text.empty())
            text += ", ";
        text += KeyLabel(key);
    }
    return text;
}

std::string ControlsHelp::AxisKeys(const AxisBinding& axis) {
    std::string text;
    if (!axis.negative.empty() || !axis.positive.empty()) {
        // U+2212 MINUS SIGN, then the plus: which keys push which way.
        text = "\xE2\x88\x92 " + KeyList(axis.negative) + "   + " + KeyList(axis.positive);
    }
    std::string mouse = MouseAxisLabel(axis.mouse);
    // The modifier belongs to the mouse part alone, so it is left out when the axis has no mouse
    // movement.
    if (!mouse.empty() && axis.mouseModifier != KeyCode::None)
        mouse += " while holding " + KeyLabel(axis.mouseModifier);
    AppendPart(text, mouse);
    AppendPart(text, GamepadAxisLabel(axis.gamepad));
    return text;
}

std::vector<ControlsHelp::Section> ControlsHelp::Describe(const InputBindings& bindings, const Filter& shown) {
    auto section = [&](std::string title, const std::vector<AxisBinding>& axes,
                       const std::vector<ButtonBinding>& buttons, bool onScreen) {
        Section out{std::move(title), {}};
        // An empty std::function tests false, so without a filter every control with an input is
        // listed.
        auto listed = [&](InputId id) { return !shown || shown(id, onScreen); };
        for (const AxisBinding& axis : axes) {
            // The text is built first, and an empty one ends the test, so the filter is asked only
            // about axes that have something to show.
            if (std::string keys = AxisKeys(axis); !keys.empty() && listed(axis.id))
                out.lines.push_back({axis.name, std::move(keys)});
        }
        for (const ButtonBinding& button : buttons) {
            if (!button.keys.empty() && listed(button.id))
                out.lines.push_back({button.name, KeyList(button.keys)});
        }
        return out;
    };
    std::vector<Section> sections;
    sections.push_back(section("On-screen controls", bindings.onScreenAxes, bindings.onScreenButtons, true));
    sections.push_back(section("Plain input", bindings.axes, bindings.buttons, false));
    return sections;
}

}  // namespace sky
