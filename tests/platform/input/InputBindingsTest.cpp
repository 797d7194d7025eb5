/*
 * Checks how a JSON section becomes axis and button bindings, and how key names map to key codes.
 * The built-in defaults go through the same parser as a project's own section, so the first test
 * covers both the parser and the default data. Later tests cover the choice between defaults and a
 * custom section, then the wording of errors, which must lead a user to the exact JSON field.
 * Project controls and on-screen controls are separate lists, and one name may stand in both.
 */
#include "platform/input/InputBindings.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

using nlohmann::json;

// Linear search by exact name. The pointer leads into the caller's vector, so it holds until that
// vector changes or goes away; nullptr means no such axis.
const AxisBinding* FindAxis(const std::vector<AxisBinding>& axes, std::string_view name) {
    for (const auto& axis : axes) {
        if (axis.name == name)
            return &axis;
    }
    return nullptr;
}

const ButtonBinding* FindButton(const std::vector<ButtonBinding>& buttons, std::string_view name) {
    for (const auto& button : buttons) {
        if (button.name == name)
            return &button;
    }
    return nullptr;
}

TEST(InputBindingsTest, DefaultsCoverTheGameControlNames) {
    std::string error;
    InputBindings parsed;
    // Parsed here by hand first because Defaults() hands back no error text: a mistake in the
    // default section shows up with its message.
    ASSERT_TRUE(InputBindings::Parse(InputBindings::DefaultSection(), "defaults", parsed, error)) << error;
    const InputBindings& d = InputBindings::Defaults();
    ASSERT_EQ(parsed.axes.size(), d.axes.size());
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
        EXPECT_NE(FindAxis(d.axes, name), nullptr) << name;
    }
    EXPECT_NE(FindButton(d.buttons, "Jump"), nullptr);
    for (const char* name : {"HorizontalJoystick", "VerticalJoystick", "HCrawlJoystick", "VCrawlJoystick",
                             "Camera X", "Camera Y", "Horizontal", "Vertical"}) {
        EXPECT_NE(FindAxis(d.onScreenAxes, name), nullptr) << name;
    }
    for (const char* name :
         {"Jump", "Sprint", "Roll", "Punch", "Kick", "WebThrow", "Crouch", "hit1", "hit2", "hit3"}) {
        EXPECT_NE(FindButton(d.onScreenButtons, name), nullptr) << name;
    }
    const ButtonBinding* sprint = FindButton(d.onScreenButtons, "Sprint");
    // A fatal check, since the lines below dereference the pointer.
    ASSERT_NE(sprint, nullptr);
    // The order of keys matters to this check: LeftShift must be the first one listed.
    EXPECT_EQ(sprint->keys.front(), KeyCode::LeftShift);
    EXPECT_EQ(FindButton(d.onScreenButtons, "Roll")->keys.front(), KeyCode::Q);
    EXPECT_EQ(FindButton(d.onScreenButtons, "Punch")->keys.front(), KeyCode::Mouse0);
    EXPECT_EQ(sprint->id, InputId::Of("Sprint"));
}

TEST(InputBindingsTest, EmptySectionMeansDefaultsAndACustomSectionReplacesThem) {
    InputBindings out;
    std::string error;
    ASSERT_TRUE(InputBindings::Parse(json::object(), "project.json", out, error));
    EXPECT_EQ(out.axes.size(), InputBindings::Defaults().axes.size());

    const json custom = json::parse(R"({
        "axes": [{"name": "Steer", "negative": ["J"], "positive": ["L"], "sensitivity": 5, "snap": false}],
        "buttons": [{"name": "Honk", "keys": ["H", "Mouse2"]}]
    })");
    // out still holds the defaults from the parse above, so the exact sizes below also show that
    // Parse replaces old content and does not append to it.
    ASSERT_TRUE(InputBindings::Parse(custom, "project.json", out, error)) << error;
    ASSERT_EQ(out.axes.size(), 1u);
    EXPECT_EQ(out.axes[0].positive, std::vector<KeyCode>{KeyCode::L});
    EXPECT_FLOAT_EQ(out.axes[0].sensitivity, 5.0f);
    EXPECT_FALSE(out.axes[0].snap);
    ASSERT_EQ(out.buttons.size(), 1u);
    EXPECT_EQ(out.buttons[0].keys, (std::vector<KeyCode>{KeyCode::H, KeyCode::Mouse2}));
    // Leaving out the on-screen part of a custom section means no on-screen buttons; the defaults
    // do not fill the gap.
    EXPECT_TRUE(out.onScreenButtons.empty());
}

TEST(InputBindingsTest, BadSectionsNameFilePathAndExpectation) {
    struct Case {
        const char* json;
        const char* expectedPieces[3];
    };
    // The JSON given is the inside of the input section, yet the expected paths start with /input:
    // Parse adds that prefix so the path fits the whole project file. A missing name is reported
    // as null, and a misspelt field as its own path together with the correct spelling.
    const Case cases[] = {
        {R"({"buttons": [{"name": "Jump", "keys": ["Spcae"]}]})",
         {"project.json", "/input/buttons/0/keys/0", "\"Spcae\""}},
        {R"({"axes": [{"name": "H", "dead": 2}]})", {"/input/axes/0/dead", "0..0.99", "2"}},
        {R"({"axes": [{"negative": ["A"]}]})", {"/input/axes/0/name", "control name", "null"}},
        {R"({"onScreen": {"buttons": [{"name": "Roll", "key": ["Q"]}]}})",
         {"/input/onScreen/buttons/0/key", "\"keys\"", ""}},
        {R"({"buttons": [{"name": "Jump"}, {"name": "Jump"}]})",
         {"/input/buttons/1/name", "not used above", ""}},
        {R"({"axes": [{"name": "M", "mouse": "Z"}]})", {"/input/axes/0/mouse", "\"Wheel\"", "\"Z\""}},
        {R"({"axis": []})", {"/input/axis", "\"axes\"", ""}},
    };
    for (const Case& c : cases) {
        InputBindings out;
        std::string error;
        EXPECT_FALSE(InputBindings::Parse(json::parse(c.json), "project.json", out, error)) << c.json;
        for (const char* piece : c.expectedPieces)
            EXPECT_NE(error.find(piece), std::string::npos) << error;
        // Finding the prefix at position 0 means the message starts with it.
        EXPECT_EQ(error.rfind("input: ", 0), 0u) << error;
    }
}

TEST(InputBindingsTest, KeyNamesRoundTrip) {
    for (KeyCode code : {KeyCode::A, KeyCode::C, KeyCode::F, KeyCode::Alpha1, KeyCode::Alpha0, KeyCode::F1,
                         KeyCode::Space, KeyCode::LeftShift, KeyCode::Mouse0, KeyCode::GamepadDpadRight}) {
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(code)), code) << KeyCodeName(code);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha0), "Alpha0");
    // The number is pinned as well as the name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::Alpha0), 39);
    // Names are case-sensitive, and an unknown one gives None rather than an error.
    EXPECT_EQ(KeyCodeFromName("a"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
}

}  // namespace
}  // namespace sky
