// The first mission's tour in the real play scene (five typed shots, showcase enemies, the skip button), the
// short path of every other mission, and the switching of each mission's enemies.
#include "missions/MissionHandler.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "flow/GlobalScripts.h"
#include "missions/Missions.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

namespace Keys = skyline::PreferenceKeys;
using skyline::MissionHandler;

// Gives each test a new preference store, installed before any scene loads, so a test can set the
// mission number the handler will find. TearDown drops the world before the store, so objects that
// go down with the world still have a store to reach.
class MissionHandlerTest : public testing::Test {
protected:
    void SetUp() override { PreferenceStore::InstallDefault(std::make_unique<PreferenceStore>()); }
    void TearDown() override {
        world.reset();
        PreferenceStore::InstallDefault(nullptr);
        skyline::GlobalScripts::CurrLevelIndex = 0;
    }

    // Loads the scene and runs one frame before it fetches the handler. The messages are copied,
    // so a test can compare against them after the tour's display is gone. The handler belongs to
    // the current world, and a second call replaces both.
    void LoadPlayScene(bool developerResetKey = false) {
        world = developerResetKey ? std::make_unique<TestWorld>(SettingsWithTheResetKey())
                                  : std::make_unique<TestWorld>();
        world->LoadScene("content/scenes/MainPlayScene.scene.json");
        world->Step(1);
        handler = MissionHandler::instance();
        ASSERT_NE(handler, nullptr);
        messages = handler->all;
    }
    /// Steps to `seconds` of game time since the scene started.
    void At(double seconds) {
        // Times count from the start of the scene, not from the last call, so a test must ask for
        // them in rising order; an earlier time steps nothing. The small tolerance keeps rounding
        // in the summed frame times from costing an extra frame.
        while ((*world)->GetTime().time < seconds - 1e-6)
            world->Step(1);
    }
    std::string Typed() {
        const Text* text = (*world)->Find("PlayUI/Tour/MessagePanel/Message")->GetComponent<Text>();
        return text ? text->GetText() : "<no text>";
    }
    bool Exists(const std::string& path) { return (*world)->Find(path) != nullptr; }
    bool Active(const std::string& path) {
        // A missing object counts as inactive here, so a test that must tell the two apart asks
        // Exists.
        GameObject* object = (*world)->Find(path);
        return object && object->ActiveInHierarchy();
    }
    bool ShowcaseActive() {
        for (const skyline::AIObject& enemy : handler->AIsForTweening) {
            // One half of a pair is enough, the live enemy or its ragdoll, since either would be
            // seen in the scene.
            if (enemy.Controller->ActiveInHierarchy() || enemy.Ragdol->ActiveInHierarchy())
                return true;
        }
        return false;
    }
    /// After either end of the tour: its camera, skip button and message display are gone, the showcase is
    /// put away and the play button is up.
    void ExpectTourOver() {
        EXPECT_FALSE(Exists("TourCamera"));
        EXPECT_FALSE(Exists("PlayUI/Tour"));
        EXPECT_EQ((*world)->FindObjectOfType<skyline::Missions>(true), nullptr);
        EXPECT_FALSE(ShowcaseActive()) << "no showcase enemy can die and count in the level";
        EXPECT_TRUE(Active("PlayUI/PlayButton"));
    }

    /// The project's settings with the developer's key that starts the tour again.
    static nlohmann::json SettingsWithTheResetKey() {
        std::ifstream file(SourceDir() + "/content/settings/project.json");
        nlohmann::json settings = nlohmann::json::parse(file);
        // Only this one flag differs from the project's file, so the test still runs on the real
        // settings.
        settings["developer"]["progressResetKey"] = true;
        return settings;
    }

    std::unique_ptr<TestWorld> world;
    MissionHandler* handler = nullptr;
    std::vector<std::string> messages;
};

TEST_F(MissionHandlerTest, AFirstStartPlaysTheTourShotByShotAndEndsWithThePlayButton) {
    LoadPlayScene();  // "CurrentMission" absent counts as mission 1
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_TRUE(ShowcaseActive());
    // At one character per 0.1 s the tenth is typed at 1.0 s and the eleventh at 1.1 s; 1.05 s
    // lies halfway, clear of both.
    At(1.05);
    EXPECT_EQ(Typed(), messages[0].substr(0, 10)) << "one character per 0.1 s";
    // Each message is typed in full before the next shot starts its own.
    const double shotStarts[] = {0, 14, 27, 40, 50};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // A message of n characters is complete 0.1 * n seconds into its shot, and 0.05 s is half
        // an interval of slack. A text of 40 characters in the second shot would be read at 14 + 4
        // + 0.05 = 18.05 s.
        At(shotStarts[k] + 0.1 * static_cast<double>(messages[k].size()) + 0.05);
        EXPECT_EQ(Typed(), messages[k]);
    }
    At(20.0);
    EXPECT_FALSE(Active("PlayUI/PlayButton")) << "the level's intro is over, but the tour is still on";
    // The two checks bracket the end of the tour at 63 s, 13 s after its last shot began.
    At(62.9);
    EXPECT_TRUE(Exists("TourCamera"));
    At(63.05);
    ExpectTourOver();
}

TEST_F(MissionHandlerTest, SkipEndsTheTourAtOnceTheSameWayAsItsLastShot) {
    LoadPlayScene();
    At(30.0);  // shot 2
    // Read before the skip, because the text object goes with the display. The check at the end
    // that it was not empty proves that typing was under way when the tour was cut off.
    const std::string typedBefore = Typed();
    handler->Skip();
    world->Step(1);
    ExpectTourOver();
    // Ten more seconds of game time give a typer that was still running the chance to write to the
    // removed text.
    At(40.0);
    EXPECT_FALSE(Exists("PlayUI/Tour/MessagePanel/Message")) << "typing stopped with the display";
    EXPECT_FALSE(typedBefore.empty());
}

TEST_F(MissionHandlerTest, AnyOtherMissionHandsOverOnTheFirstFrameWithoutAMessage) {
    // Set before the load, since the handler decides between the tour and the short path when the
    // scene starts.
    PreferenceStore::Default().SetInt(Keys::CurrentMission, 3);
    LoadPlayScene();
    world->Step(1);
    EXPECT_FALSE(Exists("PlayUI/Tour"));
    EXPECT_FALSE(Exists("TourCamera"));
    EXPECT_FALSE(ShowcaseActive());
    At(10.5);
    EXPECT_TRUE(Active("PlayUI/PlayButton")) << "only the level's own intro is waited for";
}

TEST_F(MissionHandlerTest, InitializeMissionSwitchesOnOnlyTheEnemiesOfTheCurrentMission) {
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json missionList = nlohmann::json::array();
    for (int m = 0; m < 3; ++m) {
        const std::string live = "Live" + std::to_string(m), ragdoll = "Ragdoll" + std::to_string(m);
        // The first mission's objects start on and the others off, so the cases show both
        // directions: mission 3 has to switch the first pair off as well as its own on.
        objects.push_back({{"name", live}, {"active", m == 0}});
        objects.push_back({{"name", ragdoll}, {"active", m == 0}});
        missionList.push_back({{"name", "M" + std::to_string(m + 1)},
                               {"AIs",
                                {{{"Controller", "@" + live}, {"Ragdol", "@" + ragdoll}},
                                 {{"Controller", "@" + live}}}}});  // a pair without its ragdoll
    }
    objects.push_back(
        {{"name", "Mission"}, {"components", {{{"type", "MissionHandler"}, {"MissionList", missionList}}}}});
    struct Case {
        int mission;
        bool on[3];
    };
    // Mission numbers count from 1, so 3 selects the entry at index 2. Number 7 lies past the end
    // of the list of three: it selects nothing, and all enemies go off.
    const Case cases[] = {{3, {false, false, true}}, {1, {true, false, false}}, {7, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        PreferenceStore::Default().SetInt(Keys::CurrentMission, c.mission);
        // A new world for each case puts the objects back to their starting states, so no case
        // builds on the switching of the one before.
        world = std::make_unique<TestWorld>();
        world->LoadSceneJson({{"objects", objects}});
        MissionHandler::instance()->InitializeMission();
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ((*world)->Find("Live" + std::to_string(m))->ActiveSelf(), c.on[m]) << m;
            EXPECT_EQ((*world)->Find("Ragdoll" + std::to_string(m))->ActiveSelf(), c.on[m]) << m;
        }
    }
}

TEST_F(MissionHandlerTest, TheKeyThatStartsTheTourAgainIsTheDevelopersOnly) {
    struct Case {
        bool developer;
        int missionAfterTheKey;
    };
    // Both cases start from mission 4 with the rate prompt marked as seen. Without the developer
    // setting the key leaves both values alone; with it the mission goes back to 1 and the mark to
    // 0.
    for (const Case c : {Case{false, 4}, Case{true, 1}}) {
        SCOPED_TRACE(c.developer ? "developer setting on" : "a normal start");
        PreferenceStore::Default().SetInt(Keys::CurrentMission, 4);
        PreferenceStore::Default().SetInt(Keys::RateSeen, 1);
        LoadPlayScene(c.developer);
        InputDriver((*world)->System<InputSystem>()).PressKey(KeyCode::Alpha1);
        world->Step(2);
        EXPECT_EQ(PreferenceStore::Default().GetInt(Keys::CurrentMission), c.missionAfterTheKey);
        EXPECT_EQ(PreferenceStore::Default().GetInt(Keys::RateSeen), c.developer ? 0 : 1);
    }
}

}  // namespace
}  // namespace sky::test
