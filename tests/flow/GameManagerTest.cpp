#include "flow/GameManager.h"

#include <gtest/gtest.h>

#include "missions/ObjectiveHandler.h"
#include "support/TestWorld.h"
#include "vehicles/GameControl.h"

namespace sky::test {
namespace {

using skyline::ControlMode;
using skyline::GameControl;
using skyline::GameManager;

/// A play scene's referees with a hidden failure panel.
nlohmann::json RefereeScene(const std::string& controlMode = "simple") {
    return {{"objects",
             {{{"name", "FailurePanel"}, {"active", false}},
              {{"name", "Referees"},
               {"components",
                {{{"type", "GameManager"}, {"failurePanel", "@FailurePanel"}},
                 {{"type", "ObjectiveHandler"}},
                 {{"type", "GameControl"}, {"controlMode", controlMode}}}}}}}};
}

TEST(GameManagerTest, FailureShowsAfterTheDelayInGameTimeAndPausingPostponesIt) {
    for (double pause : {0.0, 1.0}) {
        SCOPED_TRACE(pause);
        TestWorld world;
        world.LoadSceneJson(RefereeScene());
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(GameManager::instance->CountDeadAI, 0);
        GameObject* panel = world->Find("FailurePanel");
        GameManager::instance->OnFailAfter(3.0f);
        world.StepSeconds(1.0);
        world->SetTimeScale(0.0f);
        for (double paused = 0.0; paused < pause; paused += TestWorld::kFrameTime)
            world.Step(1);
        world->SetTimeScale(1.0f);
        world.StepSeconds(1.9);
        EXPECT_FALSE(panel->ActiveSelf());
        world.Step(12);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(world->GetTime().timeScale, 0.0f) << "the failure panel pauses play";
        EXPECT_NEAR(world->GetTime().unscaledTime, 3.0 + pause, 0.25);
    }
}

TEST(GameManagerTest, ReachableByNameAndPublishedWhileTheSceneLives) {
    TestWorld world;
    world.LoadSceneJson(RefereeScene());
    GameObject* referees = world->Find("Referees");
    referees->SendMessage("OnFailAfter", 0.5f);
    world.Step(40);  // frames, not game time: the failure pauses the game
    EXPECT_TRUE(world->Find("FailurePanel")->ActiveSelf());
    skyline::ObjectiveHandler::instance->EnemyKilled();
    EXPECT_TRUE(world.Log().Contains("objectives: enemy killed"));
    world->Destroy(*referees);
    world.Step(1);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(skyline::ObjectiveHandler::instance);
    EXPECT_FALSE(GameControl::manager);
}

TEST(GameControlTest, ModeComesFromTheCommandLineThenTheSettingsThenTheScene) {
    struct Case {
        std::optional<ControlMode> requested;
        nlohmann::json settingsMode;  // null: no "controls" section
        const char* sceneMode;
        ControlMode expected;
    };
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
        GameControl::SetRequestedMode(std::nullopt);
    }
}

TEST(GameControlTest, BadSettingsValueIsReportedAndTheSceneModeKept) {
    TestWorld world(nlohmann::json{{"controls", {{"mode", "joystick"}}}});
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
    EXPECT_FALSE(GameControl::ParseControlMode("Touch", parsed));
}

}  // namespace
}  // namespace sky::test
