// The F1 list of controls, as text, from the default bindings and from hand-made ones.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ControlsHelp.h"

namespace sky {
namespace {

// Returns the first line with this exact control name, or null. The pointer refers into the
// section, so the sections must outlive it.
const ControlsHelp::Line* FindLine(const ControlsHelp::Section& section, const std::string& control) {
    for (const auto& line : section.lines) {
        if (line.control == control)
            return &line;
    }
    return nullptr;
}

TEST(ControlsHelpTest, KeyLabelsReadAsAPlayerNamesThem) {
    // One sample per naming rule: words are split, digits lose their "Alpha" prefix, mouse buttons
    // are described, and pad buttons get the prefix "pad".
    const std::pair<KeyCode, const char*> cases[] = {
        {KeyCode::Space, "Space"},
        {KeyCode::LeftShift, "Left Shift"},
        {KeyCode::Alpha1, "1"},
        {KeyCode::Mouse0, "left mouse button"},
        {KeyCode::Mouse1, "right mouse button"},
        {KeyCode::GamepadSouth, "pad South"},
        {KeyCode::UpArrow, "Up Arrow"},
        {KeyCode::F1, "F1"},
    };
    for (const auto& [key, label] : cases)
        EXPECT_EQ(ControlsHelp::KeyLabel(key), label);
}

TEST(ControlsHelpTest, DefaultsListEveryOnScreenControlWithItsKeys) {
    // The loops below walk the default bindings themselves, so a control added to them is checked
    // without a change here.
    const InputBindings& bindings = InputBindings::Defaults();
    const auto sections = ControlsHelp::Describe(bindings);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, "On-screen controls");
    EXPECT_EQ(sections[1].title, "Plain input");
    for (const ButtonBinding& button : bindings.onScreenButtons) {
        const ControlsHelp::Line* line = FindLine(sections[0], button.name);
        ASSERT_NE(line, nullptr) << button.name;
        // front() requires every default on-screen button to have at least one key. Only that
        // first key is looked for; further keys could be missing from the text unnoticed.
        EXPECT_NE(line->keys.find(ControlsHelp::KeyLabel(button.keys.front())), std::string::npos)
            << button.name;
    }
    // Axes are checked by name only; the wording of their keys is covered with hand-made bindings
    // further down.
    for (const AxisBinding& axis : bindings.onScreenAxes)
        EXPECT_NE(FindLine(sections[0], axis.name), nullptr) << axis.name;
    for (const AxisBinding& axis : bindings.axes)
        EXPECT_NE(FindLine(sections[1], axis.name), nullptr) << axis.name;
}

TEST(ControlsHelpTest, AFilterLeavesOutTheControlsItRefuses) {
    // The on-screen "Jump" and the plain "Jump" share a name: the filter tells them apart.
    const InputBindings& bindings = InputBindings::Defaults();
    // Returning true keeps a control. Fire1 is refused in both sections, Jump only when onScreen
    // is true, so the plain Jump passes although its id is the same.
    const auto sections = ControlsHelp::Describe(bindings, [](InputId id, bool onScreen) {
        return id != InputId::Of("Fire1") && !(onScreen && id == InputId::Of("Jump"));
    });
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(FindLine(sections[0], "Jump"), nullptr);
    EXPECT_NE(FindLine(sections[0], "Sprint"), nullptr);
    EXPECT_NE(FindLine(sections[1], "Jump"), nullptr);
    EXPECT_EQ(FindLine(sections[1], "Fire1"), nullptr);
}

TEST(ControlsHelpTest, AxisLinesNameTheirKeysMouseAndPad) {
    // Walk combines keys with a pad axis, Look needs a held button for its mouse axis, and Unused
    // has no input at all.
    InputBindings bindings;
    AxisBinding walk;
    walk.name = "Walk";
    walk.negative = {KeyCode::S};
    walk.positive = {KeyCode::W, KeyCode::UpArrow};
    walk.gamepad = GamepadAxis::LeftY;
    AxisBinding look;
    look.name = "Look";
    look.mouse = MouseAxis::X;
    look.mouseModifier = KeyCode::Mouse1;
    AxisBinding unused;
    unused.name = "Unused";
    bindings.onScreenAxes = {walk, look, unused};
    bindings.onScreenButtons = {{"Jump", {}, {KeyCode::Space}}, {"Nothing", {}, {}}};

    const auto sections = ControlsHelp::Describe(bindings);
    const auto& lines = sections[0].lines;
    // Three axes and two buttons go in; Unused and Nothing drop out, which leaves three lines.
    // Axes come before buttons, so Jump is last.
    ASSERT_EQ(lines.size(), 3u);  // controls without any input are left out
    // Negative keys come first, then the positive ones joined by a comma, then the pad after a
    // semicolon.
    EXPECT_EQ(lines[0].keys, "\xE2\x88\x92 S   + W, Up Arrow;  pad left stick");
    EXPECT_EQ(lines[1].keys, "mouse left / right while holding right mouse button");
    EXPECT_EQ(lines[2].control, "Jump");
    EXPECT_EQ(lines[2].keys, "Space");
    // The plain section is still returned when it has no lines, so callers can rely on two
    // sections.
    EXPECT_TRUE(sections[1].lines.empty());
}

}  // namespace
}  // namespace sky
