/*
 * Checks which control mode wins when several sources name one. Each test builds a world from
 * settings, loads a one-object scene with a GameControl where needed, and reads the mode through
 * the static CurrentMode(). The requested mode is static too, so it must be set before the scene
 * loads and cleared afterwards.
 */
#include "vehicles/GameControl.h"

#include <optional>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::ControlMode;
using skyline::GameControl;

nlohmann::json RefereeScene(const std::string& controlMode = "simple") {
    return {{"objects", {{{"name", "Referees"}, {"components", {{{"type", "GameControl"}, {"controlMode", controlMode}}}}}}}};
}

TEST(GameControlTest, ModeComesFromTheCommandLineThenTheSettingsThenTheScene) {
    struct Case {
        std::optional<ControlMode> requested;
        nlohmann::json settingsMode;  // null: no "controls" section
        const char* sceneMode;
        ControlMode expected;
    };
    // Each row drops the source that won before it, so a lower one decides; the last shows that
    // touch is not simply left over.
    const Case cases[] = {
        {ControlMode::touch, "simple", "simple", ControlMode::touch},
        {std::nullopt, "touch", "simple", ControlMode::touch},
        {std::nullopt, nullptr, "touch", ControlMode::touch},
        {std::nullopt, nullptr, "simple", ControlMode::simple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsMode.dump());
        nlohmann::json settings = nlohmann::json::object();
        if (!c.settingsMode.is_null())
            settings["controls"] = {{"mode", c.settingsMode}};
        GameControl::SetRequestedMode(c.requested);
        TestWorld world(settings);
        world.LoadSceneJson(RefereeScene(c.sceneMode));
        EXPECT_EQ(GameControl::CurrentMode(), c.expected);
        // Every pass sets the request itself; this clearing matters after the last one, for the
        // tests that follow.
        GameControl::SetRequestedMode(std::nullopt);
    }
}

TEST(GameControlTest, BadSettingsValueIsReportedAndTheSceneModeKept) {
    TestWorld world(nlohmann::json{{"controls", {{"mode", "joystick"}}}});
    // The scene says touch because simple is also the mode without a manager and would prove
    // nothing.
    world.LoadSceneJson(RefereeScene("touch"));
    EXPECT_EQ(GameControl::CurrentMode(), ControlMode::touch);
    EXPECT_TRUE(world.Log().Contains("\"mode\" is \"joystick\", expected \"simple\" or \"touch\""));
}

TEST(GameControlTest, WithoutAManagerTheModeIsSimple) {
    TestWorld world;
    EXPECT_EQ(GameControl::CurrentMode(), ControlMode::simple);
    ControlMode parsed = ControlMode::simple;
    EXPECT_TRUE(GameControl::ParseControlMode("touch", parsed));
    EXPECT_EQ(parsed, ControlMode::touch);
    // Names are matched with their case.
    EXPECT_FALSE(GameControl::ParseControlMode("Touch", parsed));
}

}  // namespace
}  // namespace sky::test
