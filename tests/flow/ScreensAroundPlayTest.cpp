// The screens around play on their real scenes, headless: the splash and its consent, the main menu's
// panels, the level panel's locks, the loading bar, the eight-button screen and the hero shop.
#include <gtest/gtest.h>

#include "ads/Zelk_AdIDs.h"
#include "flow/GlobalScripts.h"
#include "flow/MainScene.h"
#include "flow/StartImagecontroller.h"
#include "heroes/CameraAnimMove.h"
#include "missions/MissionOneSelection.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "platform/services/AnalyticsLogger.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::test::TestWorld;

// Gives each test a store without a file and a logger of its own, and resets process-wide state
// that an earlier test may have changed. The world is a member, so it is built before the
// constructor body installs the store and destroyed after the destructor body has removed it; the
// store is therefore used, and scenes opened, only in the test bodies.
class ScreensAroundPlayTest : public ::testing::Test {
protected:
    ScreensAroundPlayTest() {
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>());
        sky::AnalyticsLogger::InstallDefault(std::make_unique<sky::AnalyticsLogger>());
        // Zero makes the next splash count as the first of the process; otherwise it would go
        // straight to the menu.
        StartImagecontroller::firstcount = 0;
        GlobalScripts::CurrLevelIndex = 0;
    }
    ~ScreensAroundPlayTest() override {
        // Some tests turn this static flag on. Clearing it here also covers a test that stops
        // early at a failed ASSERT.
        Zelk_AdIDs::Check_Analytics = false;
        sky::PreferenceStore::InstallDefault(nullptr);
        sky::AnalyticsLogger::InstallDefault(nullptr);
    }

    sky::PreferenceStore& Store() { return sky::PreferenceStore::Default(); }
    void Open(const char* scene) {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadSceneNow(scene, error)) << error;
        world.Step();
    }
    std::string Scene() { return world->Scenes().ActiveSceneName(); }
    sky::GameObject& Object(const char* path) {
        sky::GameObject* object = world->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool Shown(const char* path) { return Object(path).ActiveInHierarchy(); }
    /// Clicks the button at `path` as a pointer would, then lets a frame pass.
    void Click(const char* path) {
        sky::Button* button = Object(path).GetComponent<sky::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->IsInteractable()) << path << " takes no clicks";
        button->Press();
        button->Lift(true);
        world.Step();
    }
    bool Interactable(const char* path) { return Object(path).GetComponent<sky::Button>()->IsInteractable(); }

    TestWorld world;
};

TEST_F(ScreensAroundPlayTest, TheSplashAsksOnceThenShowsTheLogosForSixteenSecondsAndLoadsTheMenu) {
    Open("Splash");
    EXPECT_TRUE(Shown("Screen/PrivacyObj"));
    // Twenty seconds is longer than the whole 16 s of logos, so this shows that their clock starts
    // with the answer and not with the scene.
    world.StepSeconds(20.0);
    EXPECT_EQ(Scene(), "Splash") << "without an answer the notice stays";
    Click("Screen/PrivacyObj/AgreeButton");
    EXPECT_EQ(Store().GetInt(PreferenceKeys::GDPRConsentAd), 1);
    EXPECT_FALSE(Shown("Screen/PrivacyObj"));
    EXPECT_TRUE(Shown("Screen/startimage/CompanyImg"));
    // The clock runs from the click: 8.9 s is just short of the change at 3 + 6 = 9, 9.1 just past
    // it, 15.8 just short of 3 + 6 + 7 = 16, and 16.1 past it.
    world.StepSeconds(8.9);
    EXPECT_TRUE(Shown("Screen/startimage/CompanyImg")) << "the studio's logo until 3 + 6 s";
    world.StepSeconds(0.2);
    EXPECT_TRUE(Shown("Screen/startimage/GameImg"));
    world.StepSeconds(6.7);
    EXPECT_EQ(Scene(), "Splash");
    world.StepSeconds(0.3);
    EXPECT_EQ(Scene(), "MainMenu_664") << "the menu after 3 + 6 + 7 s";
}

TEST_F(ScreensAroundPlayTest, AStoredConsentSkipsTheNoticeAndALaterVisitGoesStraightToTheMenu) {
    Store().SetInt(PreferenceKeys::GDPRConsentAd, 1);
    Open("Splash");
    EXPECT_FALSE(Shown("Screen/PrivacyObj"));
    EXPECT_TRUE(Shown("Screen/startimage"));
    world.StepSeconds(16.1);
    EXPECT_EQ(Scene(), "MainMenu_664");
    // Nothing is reset between the two visits, so firstcount still carries the first one. Two
    // frames, one in Open and one below, are all the second visit gets.
    Open("Splash");
    world.Step();
    EXPECT_EQ(Scene(), "MainMenu_664") << "the splash runs once per process";
}

TEST_F(ScreensAroundPlayTest, MenuButtonsOpenTheirPanelsAndNewGameKeepsTheProgress) {
    Store().SetInt(PreferenceKeys::Total_Currency, 2500);
    Store().SetInt(PreferenceKeys::Unlocked, 4);
    Store().SetInt(PreferenceKeys::CurrentMission, 6);
    Zelk_AdIDs::Check_Analytics = true;
    sky::AnalyticsLogger::Default().SetEnabled(true);
    Open("MainMenu_664");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 6) << "the menu continues from the stored level";
    Click("Menu/MainMenuPanel/Levels");
    world.StepSeconds(0.5);
    EXPECT_FALSE(Shown("Menu/MainMenuPanel"));
    EXPECT_TRUE(Shown("Menu/LevelSelection"));
    Click("Menu/LevelSelection/BackMain");
    world.StepSeconds(0.5);
    EXPECT_TRUE(Shown("Menu/MainMenuPanel"));
    Click("Menu/MainMenuPanel/Exit");
    EXPECT_TRUE(Shown("ExitPanel"));
    Click("ExitPanel/Card/No");
    world.StepSeconds(0.5);
    EXPECT_FALSE(Shown("ExitPanel"));
    Click("Menu/MainMenuPanel/Privacy");
    world.StepSeconds(0.5);
    EXPECT_TRUE(Shown("PrivacySubPanel")) << "the policy panel carries the way back";
    EXPECT_FALSE(Shown("Menu/MainMenuPanel/Continue"));
    Click("PrivacySubPanel/Card/Cross");
    world.StepSeconds(0.5);
    EXPECT_TRUE(Shown("Menu/MainMenuPanel/Continue"));

    std::string events;
    for (const auto& event : sky::AnalyticsLogger::Default().Events()) events += event.name + " ";
    // Six clicks have been made by now, but just four events may be there. Comparing one joined
    // string also catches an extra event or a changed order; the trailing space comes from the
    // loop.
    EXPECT_EQ(events, "Play Main EXIT Privacy ");

    Click("Menu/MainMenuPanel/Exit");
    Click("ExitPanel/Card/Yes");
    // Quitting is just a request on the world, which keeps running, so the test can go on in the
    // same menu.
    EXPECT_TRUE(world->QuitRequested());

    Click("Menu/MainMenuPanel/NewGame");
    EXPECT_EQ(Scene(), "HeroSelection") << "new game starts at build index 3";
    // The default of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(Store().GetInt(PreferenceKeys::CurrentMission, -1), 0);
    EXPECT_EQ(Store().GetInt(PreferenceKeys::Total_Currency), 2500);
    EXPECT_EQ(Store().GetInt(PreferenceKeys::Unlocked), 4);
}

TEST_F(ScreensAroundPlayTest, TheLevelPanelOpensLevelsUpToUnlockedAndClampsTheStore) {
    struct Case {
        int unlocked;
        int lastOpen;
        int storedAfter;
    };
    // Level indices start at 0 and object names at 1: Unlocked 5 opens indices 0 to 5, which are
    // Level1 to Level6. Above 19, the last index, the stored value is lowered to 19, but -100
    // opens nothing and stays as it is.
    for (const Case& c : {Case{-100, -1, -100}, Case{0, 0, 0}, Case{5, 5, 5}, Case{20, 19, 19}, Case{99, 19, 19}}) {
        Store().SetInt(PreferenceKeys::Unlocked, c.unlocked);
        Open("MainMenu_664");
        Click("Menu/MainMenuPanel/Levels");
        for (int level = 0; level < 20; ++level) {
            const std::string path = "Menu/LevelSelection/Level" + std::to_string(level + 1);
            EXPECT_EQ(Interactable(path.c_str()), level <= c.lastOpen) << "Unlocked " << c.unlocked << ", level " << level;
            EXPECT_EQ(Shown((path + "/Lock").c_str()), level > c.lastOpen);
        }
        EXPECT_EQ(Store().GetInt(PreferenceKeys::Unlocked), c.storedAfter);
    }
}

TEST_F(ScreensAroundPlayTest, ALevelLoadsBehindABarThatTakesTenSecondsOfRealTime) {
    Store().SetInt(PreferenceKeys::Unlocked, 3);
    Zelk_AdIDs::Check_Analytics = true;
    sky::AnalyticsLogger::Default().SetEnabled(true);
    Open("MainMenu_664");
    Click("Menu/MainMenuPanel/Levels");
    Click("Menu/LevelSelection/Level3");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
    EXPECT_TRUE(Shown("Menu/Loading"));
    EXPECT_EQ(Object("Menu/Loading/Percent").GetComponent<sky::Text>()->GetText(), "<size=35>0%</size>");
    ASSERT_FALSE(sky::AnalyticsLogger::Default().Events().empty());
    EXPECT_EQ(sky::AnalyticsLogger::Default().Events().back().name, "Level2");
    world->SetTimeScale(0.0f);  // a paused game: the bar runs on real time
    // Frames last 1/60 s here. Added up in floating point, 300 of them may fall a hair short of 5
    // s, so 49% is accepted as well as 50%.
    world.Step(300);            // five seconds of frames
    const std::string half = Object("Menu/Loading/Percent").GetComponent<sky::Text>()->GetText();
    EXPECT_TRUE(half == "<size=35>49%</size>" || half == "<size=35>50%</size>") << half;
    EXPECT_EQ(Scene(), "MainMenu_664") << "the scene waits for the bar";
    // The bar's ten seconds of frames, however long the machine took to read the scene (each step waits for
    // the read, as a headless run does).
    world.Step(299);
    // Click's own frame, 300 and 299 make 600 frames, ten seconds in all. The three that follow
    // are the whole allowance for the bar to finish and the scene to change.
    EXPECT_EQ(Scene(), "MainMenu_664") << "not a frame sooner than the bar's ten seconds";
    world.Step(3);
    EXPECT_EQ(Scene(), "MainPlayScene");
    EXPECT_GE(world->GetTime().unscaledTime, 10.0);
}

TEST_F(ScreensAroundPlayTest, TheEightButtonScreenKeepsItsCountInOneToEightAndButtonEightStartsLevelEight) {
    // Order matters: the last pair leaves all eight buttons open, which the click on Level8 below
    // needs. Its stored 9 is also the number the log line is expected to name, although the store
    // is clamped to 8.
    for (auto [stored, open] : {std::pair{0, 1}, std::pair{3, 3}, std::pair{9, 8}}) {
        Store().SetInt(PreferenceKeys::Tank1, stored);
        Open("LevelSelection_LS3");
        world.Step();
        EXPECT_EQ(Store().GetInt(PreferenceKeys::Tank1), open);
        for (int button = 1; button <= 8; ++button) {
            const std::string path = "Screen/Level" + std::to_string(button);
            EXPECT_EQ(Interactable(path.c_str()), button <= open) << "Tank1 " << stored << ", button " << button;
        }
    }
    EXPECT_TRUE(world.Log().Contains("Open Tanks1 Level: 9"));
    Click("Screen/Level8");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 7);
    EXPECT_EQ(Scene(), "MainPlayScene");
}

TEST_F(ScreensAroundPlayTest, BuyingAHeroNeedsThePriceAndTakesExactlyIt) {
    // The cases are exactly the price, one short of it, and a hero already owned. 1000 - 1000
    // leaves 0; the other two keep their money, the last because no Buy button is offered.
    struct Case {
        int money;
        bool ownedBefore;
        bool bought;
        int moneyAfter;
    };
    // Hero 1 costs 1000.
    for (const Case& c : {Case{1000, false, true, 0}, Case{999, false, false, 999}, Case{5000, true, false, 5000}}) {
        Store().SetInt(PreferenceKeys::Total_Currency, c.money);
        // The store lasts through the loop and the first case leaves hero 1 owned and Buyed at 1,
        // so each case writes all three keys afresh.
        Store().SetInt(PreferenceKeys::OwnedHero(1), c.ownedBefore ? 1 : 0);
        Store().SetInt(PreferenceKeys::Buyed, 0);
        Open("HeroSelection");
        EXPECT_FALSE(Interactable("Shop/Panel/Left")) << "hero 0: no way left";
        Click("Shop/Panel/Right");
        EXPECT_EQ(Store().GetInt(PreferenceKeys::MyPlayers), 1);
        EXPECT_EQ(Shown("Shop/Panel/Buy"), !c.ownedBefore);
        EXPECT_EQ(Shown("Shop/Panel/Next"), c.ownedBefore);
        if (!c.ownedBefore) {
            Click("Shop/Panel/Buy");
            EXPECT_EQ(Shown("Shop/AreYouSure"), c.bought);
            EXPECT_EQ(Shown("Shop/NoMoney"), !c.bought);
            if (c.bought) {
                Click("Shop/AreYouSure/Card/Yes");
            } else {
                world.StepSeconds(0.6);
                EXPECT_FALSE(Shown("Shop/NoMoney")) << "the notice goes after half a second";
            }
        }
        EXPECT_EQ(Store().GetInt(PreferenceKeys::Total_Currency), c.moneyAfter) << c.money;
        EXPECT_EQ(CameraAnimMove::IsOwned(1), c.bought || c.ownedBefore);
        EXPECT_EQ(Store().GetInt(PreferenceKeys::Buyed), c.bought ? 1 : 0);
        EXPECT_EQ(Store().GetInt(PreferenceKeys::OwnedHero(2)), 0) << "only the shown hero's key is set";
        EXPECT_EQ(Shown("Shop/Panel/Next"), c.bought || c.ownedBefore);
    }
}

TEST_F(ScreensAroundPlayTest, LeavingOnAHeroNotOwnedKeepsTheLastOwnedOneForPlay) {
    // Hero 2 is the one marked as owned. From hero 0 the three clicks show heroes 1, 2 and 3,
    // passing him on the way, so leaving must go back to 2 rather than keep the hero on screen.
    Store().SetInt(PreferenceKeys::OwnedHero(2), 1);
    Open("HeroSelection");
    Click("Shop/Panel/Right");
    Click("Shop/Panel/Right");
    Click("Shop/Panel/Right");
    // MyPlayers follows the hero on show even when he is not owned, so it is Back that sets it to
    // one fit for play.
    EXPECT_EQ(Store().GetInt(PreferenceKeys::MyPlayers), 3);
    EXPECT_FALSE(Interactable("Shop/Panel/Right")) << "hero 3: no way right";
    Click("Shop/Panel/Back");
    EXPECT_EQ(Store().GetInt(PreferenceKeys::MyPlayers), 2) << "hero 3 is not bought: hero 2 goes into play";
    // PlayerPrice holds the hero's number here, not an amount of money.
    EXPECT_EQ(Store().GetInt(PreferenceKeys::PlayerPrice), 2);
    EXPECT_EQ(Scene(), "MainMenu_664");
}

}  // namespace
}  // namespace skyline
