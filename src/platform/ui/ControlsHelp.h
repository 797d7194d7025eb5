#pragma once
// The list of controls shown on F1: every on-screen stick axis and button with its keys, then the plain
// axes and buttons, in the order of the input settings. Built once from the bindings, as display text.

#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"

namespace sky {

class ControlsHelp {
public:
    /// One control and how to work it ("Jump", "Space").
    struct Line {
        std::string control;
        std::string keys;
    };
    /// A titled group of lines.
    struct Section {
        std::string title;
        std::vector<Line> lines;
    };

    /// Whether a control belongs in the list (`onScreen`: one of the "onScreen" bindings).
    using Filter = std::function<bool(InputId id, bool onScreen)>;
    /// "On-screen controls" then "Plain input"; controls with no key, mouse or pad input are left out, and
    /// those `shown` (when given) refuses.
    static std::vector<Section> Describe(const InputBindings& bindings, const Filter& shown = {});
    /// A key as a player reads it: "Left Shift", "1", "left mouse button", "pad South".
    static std::string KeyLabel(KeyCode key);

private:
    static std::string AxisKeys(const AxisBinding& axis);
    static std::string KeyList(const std::vector<KeyCode>& keys);
};

}  // namespace sky
