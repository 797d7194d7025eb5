#pragma once
// Physical keys, mouse buttons and game-pad buttons as one code space, so a binding can name any of them.
// Keyboard codes are the USB HID keyboard usages (A = 4, the main-row digits 30..39); mouse and game-pad
// buttons follow after the keyboard range.

#include <cstdint>
#include <string_view>

namespace sky {

enum class KeyCode : uint16_t {
    None = 0,
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha1 = 30,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Alpha0,
    Return = 40,
    Escape,
    Backspace,
    Tab,
    Space,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightArrow = 79,
    LeftArrow,
    DownArrow,
    UpArrow,
    LeftControl = 224,
    LeftShift,
    LeftAlt,
    LeftSuper,
    RightControl,
    RightShift,
    RightAlt,
    RightSuper,
    Mouse0 = 300,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,  ///< left, right, middle, back, forward
    // Game-pad buttons, in the order of the usual controller layout (south, east, west, north face
    // buttons...).
    GamepadSouth = 320,
    GamepadEast,
    GamepadWest,
    GamepadNorth,
    GamepadBack,
    GamepadGuide,
    GamepadStart,
    GamepadLeftStick,
    GamepadRightStick,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadDpadUp,
    GamepadDpadDown,
    GamepadDpadLeft,
    GamepadDpadRight,
};

/// One past the largest code: the size of per-key tables.
inline constexpr int kKeyCodeCount = 352;

/// The name used in settings and input scripts ("A", "Alpha1", "Space", "LeftShift", "Mouse0"); empty if
/// the code has none.
std::string_view KeyCodeName(KeyCode code);
/// The code of a name (exact, case-sensitive), or KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace sky
