/*
 * Translates between key codes and their text names through one table indexed by code. The table
 * is filled on the first lookup that needs it and does not change afterwards. Both directions read
 * it, so a name produced by one is accepted by the other. Codes without a name hold an empty
 * string.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <string>

namespace sky {

namespace {

struct NamedKey {
    KeyCode code;
    const char* name;
};

// Keys outside the letter, digit and function-key runs; a code left out here reads back as an
// empty name and cannot be found by name.
constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Space, "Space"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::LeftSuper, "LeftSuper"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::RightSuper, "RightSuper"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
    {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},
    {KeyCode::GamepadSouth, "GamepadSouth"},
    {KeyCode::GamepadEast, "GamepadEast"},
    {KeyCode::GamepadWest, "GamepadWest"},
    {KeyCode::GamepadNorth, "GamepadNorth"},
    {KeyCode::GamepadBack, "GamepadBack"},
    {KeyCode::GamepadGuide, "GamepadGuide"},
    {KeyCode::GamepadStart, "GamepadStart"},
    {KeyCode::GamepadLeftStick, "GamepadLeftStick"},
    {KeyCode::GamepadRightStick, "GamepadRightStick"},
    {KeyCode::GamepadLeftShoulder, "GamepadLeftShoulder"},
    {KeyCode::GamepadRightShoulder, "GamepadRightShoulder"},
    {KeyCode::GamepadDpadUp, "GamepadDpadUp"},
    {KeyCode::GamepadDpadDown, "GamepadDpadDown"},
    {KeyCode::GamepadDpadLeft, "GamepadDpadLeft"},
    {KeyCode::GamepadDpadRight, "GamepadDpadRight"},
};

// Names by code, built once: letters, main-row digits and function keys follow their code ranges.
const std::array<std::string, kKeyCodeCount>& NameTable() {
    static const std::array<std::string, kKeyCodeCount> table = [] {
        std::array<std::string, kKeyCodeCount> names;
        for (int i = 0; i < 26; ++i)
            names[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        // The digit run starts at 1 and ends with 0, hence the modulo: i = 0 gives Alpha1 at code
        // 30, i = 9 gives 10 % 10 = 0, so Alpha0 at code 39.
        for (int i = 0; i < 10; ++i)
            names[static_cast<int>(KeyCode::Alpha1) + i] = "Alpha" + std::to_string((i + 1) % 10);
        for (int i = 0; i < 12; ++i)
            names[static_cast<int>(KeyCode::F1) + i] = "F" + std::to_string(i + 1);
        for (const NamedKey& key : kNamedKeys)
            names[static_cast<int>(key.code)] = key.name;
        return names;
    }();
    return table;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
    const int index = static_cast<int>(code);
    // Rejects None and values past the table, such as 352, before they are used as an index.
    if (index <= 0 || index >= kKeyCodeCount)
        return {};
    // The returned view stays valid after the call because the static table owns the characters.
    return NameTable()[static_cast<size_t>(index)];
}

KeyCode KeyCodeFromName(std::string_view name) {
    // An empty name would match the unnamed slot 0, which is None too; returning here skips the
    // search.
    if (name.empty())
        return KeyCode::None;
    const auto& table = NameTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == name)
            return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

}  // namespace sky
