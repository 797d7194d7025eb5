/*
 * Checks timed input scripts: parsing them from JSON, playing their events out frame by frame,
 * writing them back, and reporting errors. An event is due by frame number or by time, and a press
 * brings its own release a set number of frames later. Playing a script uses it up, so a test must
 * ask for frames in rising order. Parse errors carry the file name, the path of the field and what
 * was expected there; file errors carry the line or say that the file cannot be opened.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace sky {
namespace {

using nlohmann::json;

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
// After a failed parse the test is marked failed but goes on with whatever the script holds.
InputScript ParseOrFail(const char* text) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(json::parse(text), "test.json", script, error)) << error;
    return script;
}

// Takes the script by non-const reference because Due moves it on: an event handed out for one
// frame is not handed out again. A release gets a suffix so it can be told from the press of the
// same name.
std::vector<std::string> DueNames(InputScript& script, int64_t frame, double time) {
    std::vector<std::string> names;
    for (const auto& e : script.Due(frame, time)) {
        names.push_back(e.name + (e.action == ScriptAction::Release ? ":release" : ""));
    }
    return names;
}

TEST(InputScriptTest, EventsComeDueByFrameOrTimeAndPressesReleaseThemselves) {
    InputScript script = ParseOrFail(R"({"events": [
        {"frame": 2, "button": "Jump", "action": "press", "frames": 2},
        {"time": 0.05, "axis": "Horizontal", "value": 1},
        {"frame": 0, "onScreenAxis": "HorizontalJoystick", "value": -0.5},
        {"frame": 2, "onScreenButton": "Sprint", "action": "hold"}
    ]})");
    using V = std::vector<std::string>;
    EXPECT_EQ(DueNames(script, 0, 0.0), V{"HorizontalJoystick"});
    EXPECT_EQ(DueNames(script, 1, 1.0 / 60), V{});
    // Time is 0.033 here, so the event at 0.05 waits although it stands earlier in the list than
    // Sprint. It comes at frame 3, where 3/60 just reaches 0.05.
    EXPECT_EQ(DueNames(script, 2, 2.0 / 60), (V{"Jump", "Sprint"}));
    EXPECT_EQ(DueNames(script, 3, 3.0 / 60), V{"Horizontal"});
    // Every listed event has gone out, but the release of Jump, pressed at frame 2 for 2 frames,
    // is still owed at frame 4.
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(DueNames(script, 4, 4.0 / 60), V{"Jump:release"});
    // Sprint's hold does not keep the script open, since a hold brings no release of its own.
    EXPECT_TRUE(script.Finished());
}

TEST(InputScriptTest, AllKindsSurviveWriteAndRead) {
    const char* text = R"({"frameTimes": [0.016, 0.02], "events": [
        {"frame": 0, "key": "C", "action": "hold"},
        {"frame": 1, "key": "Alpha1", "action": "release"},
        {"frame": 1, "button": "Jump", "action": "press", "frames": 3},
        {"frame": 2, "pointer": 1, "action": "down", "position": [10, 20.5]},
        {"frame": 3, "mouse": [4, -2]},
        {"frame": 3, "wheel": -1},
        {"frame": 4, "gamepadAxis": "LeftY", "value": -0.25},
        {"time": 1.5, "axis": "Mouse X", "value": null}
    ]})";
    InputScript first = ParseOrFail(text);
    InputScript second;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(first.ToJson(), "again.json", second, error)) << error;
    // Equal output shows that writing is stable, but a field lost on writing would be missing from
    // both sides. The field checks below cover that.
    EXPECT_EQ(first.ToJson(), second.ToJson());
    ASSERT_EQ(second.Events().size(), 8u);
    EXPECT_EQ(second.Events()[0].key, KeyCode::C);
    EXPECT_EQ(second.Events()[2].frames, 3);
    EXPECT_EQ(second.Events()[3].pointer, 1);
    EXPECT_FLOAT_EQ(second.Events()[3].y, 20.5f);
    EXPECT_EQ(second.Events()[6].gamepadAxis, GamepadAxis::LeftY);
    // null is kept as an empty value, distinct from 0: it lets go of the axis instead of holding
    // it at rest.
    EXPECT_FALSE(second.Events()[7].value.has_value());
    EXPECT_FLOAT_EQ(second.FrameTime(1, 0.5f), 0.02f);
    // Only two frame times are listed, so index 2 gets the fallback.
    EXPECT_FLOAT_EQ(second.FrameTime(2, 0.5f), 0.5f);
}

TEST(InputScriptTest, ErrorsNameFilePathAndExpectation) {
    struct Case {
        const char* json;
        const char* path;
        const char* expected;
    };
    // A fault in the choice of fields is reported at the event, a bad value at the field itself.
    // Some expected texts hold the characters "−" and "≥", which must match the parser's messages
    // byte for byte.
    const Case cases[] = {
        {R"({"events": [{"button": "Jump", "action": "press"}]})", "/events/0", "\"frame\" and \"time\""},
        {R"({"events": [{"frame": 1, "time": 2, "button": "Jump", "action": "press"}]})", "/events/0",
         "exactly one"},
        {R"({"events": [{"frame": 1, "button": "Jump", "action": "tap"}]})", "/events/0/action", "\"press\""},
        {R"({"events": [{"frame": 1, "axis": "Horizontal", "value": 3}]})", "/events/0/value", "−1..1"},
        {R"({"events": [{"frame": 1, "key": "Shift", "action": "hold"}]})", "/events/0/key", "key name"},
        {R"({"events": [{"frame": -1, "key": "C", "action": "hold"}]})", "/events/0/frame", "≥ 0"},
        {R"({"events": [{"frame": 1, "key": "C", "action": "hold", "frames": 2}]})", "/events/0/frames",
         "press"},
        {R"({"events": [{"frame": 0, "pointer": 0, "action": "down"}]})", "/events/0/position", "[x, y]"},
        {R"({"events": [{"frame": 0, "axis": "H", "button": "J", "value": 1}]})", "/events/0",
         "exactly one of"},
        {R"({"events": [{"frame": 0, "mouse": [1, 1], "value": 1}]})", "/events/0/value", "no such field"},
        {R"({"frameTimes": [0.01, 0], "events": []})", "/frameTimes/1", "above 0"},
        {R"({"event": []})", "/event", "\"events\""},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(json::parse(c.json), "level.input.json", script, error)) << c.json;
        EXPECT_NE(error.find("level.input.json: " + std::string(c.path) + ": expected"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(InputScriptTest, FileErrorsNameTheFileAndLine) {
    const std::string path = ::testing::TempDir() + "broken.input.json";
    {
        // The inner scope closes the stream, so the text is on disk before Load reads it.
        std::ofstream file(path);
        // The doubled comma is on the third line of the file, the one the error must name.
        file << "{\n  \"events\": [\n    {\"frame\": 1,,}\n  ]\n}\n";
    }
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, script, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_FALSE(InputScript::Load(path + ".missing", script, error));
    EXPECT_NE(error.find("cannot open the file"), std::string::npos) << error;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace sky
