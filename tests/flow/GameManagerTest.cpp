/*
 * Plays levels of a small play scene headless and checks what the level flow does at a win, a
 * loss, a pause, a restart and the step to the next level. A typical test writes preferences and
 * the current level index, loads a scene, starts play, reports kills or calls the manager's
 * handlers, then steps game time and reads the UI, the store and the time scale. The level index
 * is static and the store is shared by the rounds of a looped test, so the rounds set the values
 * they depend on before loading. Delayed outcomes run on game time, so the order of kills, waits
 * and pauses decides what a test sees.
 */
#include "flow/GameManager.h"

#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "missions/MissionController.h"
#include "player/ThirdPersonUserControl.h"
#include "platform/render/Material.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/PlayTest.h"
#include "support/ScratchFolder.h"

namespace sky::test {
namespace {

using skyline::GlobalScripts;
namespace Keys = skyline::PreferenceKeys;

// Adds to PlayTest the ways of loading that need more than the plain scene: a scene file that can
// be reloaded by name, and a scene with a clock in it. GoogleTest builds a new fixture object for
// each test, but the rounds of a loop inside one test share it.
class GameManagerTest : public PlayTest {
protected:
    /// Plays `level` to its win by kills (the default chain: one kill objective of two) and waits for what
    /// follows it.
    void WinLevel(int level, const PlayScene& scene = PlayScene()) {
        Load(level, scene);
        PlayLevel();
        Kill(2);
        Wait(1.1);
    }
    int Currency() { return Store().GetInt(Keys::Total_Currency); }
    float TimeScale() { return (*world)->GetTime().timeScale; }
    /// Loads the scene from a file in a scene folder of its own, so that it can be reloaded by name.
    void LoadFromFile(int level) {
        // The index is static and outlives any world, so it is set before the load; scene code
        // that reads it while starting up then finds this level.
        GlobalScripts::CurrLevelIndex = level;
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(SourceDir() + "/content/settings/project.json"));
        // Only the scene folder differs from the project's own settings. It is written relative to
        // the source directory, so that a reload by name looks in the scratch folder.
        settings["sceneFolder"] = std::filesystem::relative(folder.Path(), SourceDir()).string();
        world = std::make_unique<TestWorld>(settings);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the next line loads it.
        std::ofstream(folder / "Play.scene.json") << PlayScene().Document().dump();
        world->LoadScene((folder / "Play.scene.json").string());
        world->Step(1);
    }
    /// Lets a requested scene load replace the scene in the next frame, however long the machine takes to
    /// read it: the frames the old scene runs meanwhile must not depend on the machine's speed.
    void FinishReload() {
        (*world)->Scenes().WaitForBackgroundRead();
        // The read is finished by now, so this one frame must be enough to take the new scene up;
        // the second step then gives that scene a frame of its own. A failed ASSERT between them
        // returns from this helper only, and the calling test runs on.
        world->Step(1);
        ASSERT_FALSE((*world)->Scenes().HasPendingLoad());
        world->Step(1);
    }
    /// Loads the play scene with a clock of `seconds` for a timed objective, switched off until the test
    /// switches it on (as the objective's turn does).
    void LoadWithClock(int level, float seconds) {
        GlobalScripts::CurrLevelIndex = level;
        nlohmann::json document = PlayScene().Document();
        document["objects"].push_back({{"name", "Clock"},
                                       {"active", false},
                                       {"components", {{{"type", "LevelTimer"}, {"seconds", seconds}}}}});
        world = std::make_unique<TestWorld>();
        world->LoadSceneJson(document);
        world->Step(1);
    }
    std::string Briefing() { return (*world)->Find("UI/Briefing")->GetComponent<Text>()->GetText(); }

    ScratchFolder folder{"skyline-play"};
};

// Each round starts from a balance of 500 and a reward of 1000 must be paid once, so 1500 is
// expected both after the win and after the repeated reports.
TEST_F(GameManagerTest, AWinPaysOnceUnlocksFromTheHighestOpenLevelAndRecordsTheNextLevel) {
    struct Case {
        int level;
        int unlockedBefore, tankBefore;
        int unlockedAfter, tankAfter, missionAfter;
    };
    // A win on the highest open level leaves Tank1 one above the new Unlocked, whatever it held
    // before: for level 4, Unlocked goes from 4 to 5 and Tank1 from 3 to 6. The recorded mission
    // is the level plus one, held at 19.
    const Case cases[] = {
        {0, 0, 0, 1, 2, 1},     // a first win opens level 1
        {3, 5, 7, 5, 7, 4},     // replaying a lower level leaves what is open
        {4, 4, 3, 5, 6, 5},     // the highest open level raises both by one
        {18, 18, 19, 19, 20, 19},
        {19, 19, 20, 19, 20, 19},  // the last level: nothing past it, and the index stays on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Store().SetInt(Keys::Total_Currency, 500);
        Store().SetInt(Keys::Unlocked, c.unlockedBefore);
        Store().SetInt(Keys::Tank1, c.tankBefore);
        WinLevel(c.level);
        EXPECT_TRUE(Active("UI/Success"));
        EXPECT_EQ(TimeScale(), 0.0f) << "the success dialog freezes play";
        EXPECT_EQ(Currency(), 1500);
        EXPECT_EQ(Store().GetInt(Keys::Unlocked), c.unlockedAfter);
        EXPECT_EQ(Store().GetInt(Keys::Tank1), c.tankAfter);
        EXPECT_EQ(Store().GetInt(Keys::CurrentMission), c.missionAfter);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.missionAfter);
        EXPECT_EQ(Active("UI/Success/Next"), c.level != 19) << "no next level after the last one";
        EXPECT_FALSE(Active("UI/GamePlayUI"));
        // More kills and a second report of the win change nothing.
        Kill(3);
        // The handlers are called directly here, as a late delayed call or a doubled event would
        // do, to show that the payout does not depend on being asked only once.
        Manager().OnSuccessAfter();
        Manager().OnSuccess();
        (*world)->SetTimeScale(1.0f);
        // The success dialog had stopped time, and delayed calls wait for it. With the scale back
        // at 1, two seconds are enough for a second payout to show, as the first came within 1.1.
        Wait(2.0);
        EXPECT_EQ(Currency(), 1500);
        EXPECT_EQ(Store().GetInt(Keys::Unlocked), c.unlockedAfter);
    }
}

TEST_F(GameManagerTest, RatePromptComesOnTheThirdAndSixthLevelUntilPutOffTwiceOrAccepted) {
    struct Case {
        int level, rateSeen, rated;
        bool prompt;
    };
    // Levels count from zero, so 2 and 5 are the third and sixth. {5, 1, 0} still prompts after
    // one refusal, {2, 2, 0} no longer does after two, and {5, 0, 1} does not because the prompt
    // was accepted before.
    const Case cases[] = {{2, 0, 0, true}, {5, 1, 0, true}, {2, 2, 0, false},
                          {5, 0, 1, false}, {0, 0, 0, false}, {3, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Store().SetInt(Keys::RateSeen, c.rateSeen);
        Store().SetInt(Keys::Rated, c.rated);
        Store().SetInt(Keys::Total_Currency, 0);
        WinLevel(c.level);
        EXPECT_EQ(Active("UI/Rate"), c.prompt);
        EXPECT_EQ(Active("UI/Success"), !c.prompt);
        // The balance was set to 0 above, so 0 here means that the reward is still held back and
        // 1000 that it has been paid.
        EXPECT_EQ(Currency(), c.prompt ? 0 : 1000) << "the prompt comes before the reward";
        if (c.prompt) {
            EXPECT_EQ(TimeScale(), 1.0f) << "play goes on under the prompt";
        }
    }
}

TEST_F(GameManagerTest, AWinOnATamperedBalanceNearTheLargestIntHoldsItThereInsteadOfWrapping) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // With a reward of 1000, the first row lands exactly on the largest int, while the second
    // would pass it by one and is held there. The last row shows that a negative balance is added
    // to as it stands: -5000 becomes -4000, not 1000.
    const std::pair<int, int> cases[] = {
        {kMost - 1000, kMost}, {kMost - 999, kMost}, {kMost, kMost}, {-5000, -4000}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        Store().SetInt(Keys::Rated, 1);  // no prompt in the way
        Store().SetInt(Keys::Total_Currency, before);
        WinLevel(0);
        EXPECT_EQ(Currency(), after);
    }
}

// Level 2 with nothing seen or rated is a case that prompts, so the reward waits for the answer.
// Putting it off raises RateSeen and leaves Rated alone; accepting sets Rated, leaves RateSeen
// alone and opens the store page.
TEST_F(GameManagerTest, EitherAnswerToTheRatePromptPaysTheSameReward) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        Store().SetInt(Keys::RateSeen, 0);
        Store().SetInt(Keys::Rated, 0);
        Store().SetInt(Keys::Total_Currency, 0);
        Store().SetInt(Keys::Unlocked, 2);
        // The list of opened addresses belongs to the fixture and would carry over from one round
        // to the next.
        opened.clear();
        WinLevel(2);
        ASSERT_TRUE(Active("UI/Rate"));
        if (accept)
            Manager().OnRated();
        else
            Manager().OnLater();
        EXPECT_FALSE(Active("UI/Rate"));
        EXPECT_TRUE(Active("UI/Success"));
        EXPECT_EQ(Currency(), 1000);
        EXPECT_EQ(Store().GetInt(Keys::Unlocked), 3);
        EXPECT_EQ(Store().GetInt(Keys::Rated), accept ? 1 : 0);
        EXPECT_EQ(Store().GetInt(Keys::RateSeen), accept ? 0 : 1);
        EXPECT_EQ(opened, accept ? std::vector<std::string>{"https://example.com/store"} : std::vector<std::string>{});
    }
}

// The first outcome reported decides the level, even while its dialog is still waiting for its
// delay.
TEST_F(GameManagerTest, TheOutcomeOfALevelIsFinal) {
    // A death after the win: the reward and the success dialog, never the failure.
    Load(3);
    PlayLevel();
    Kill(2);
    // This failure would fall due at 0.5 seconds, before the wait of 1.1 ends, so only the win
    // already counted at the second kill keeps it out.
    Manager().OnFailAfter(0.5f);
    Wait(1.1);
    EXPECT_TRUE(Active("UI/Success"));
    EXPECT_FALSE(Active("UI/Failed"));
    EXPECT_EQ(Currency(), 1000);

    // A win after the death: the failure dialog, no reward.
    Store().SetInt(Keys::Total_Currency, 0);
    Load(3);
    PlayLevel();
    // The failure is due at 3.0 seconds. The kills come at 1.0, and a win from them would show by
    // 2.1; the checks run at 3.1, when both would have had their turn.
    Manager().OnFailAfter(3.0f);
    Wait(1.0);
    Kill(2);
    Wait(2.1);
    EXPECT_TRUE(Active("UI/Failed"));
    EXPECT_FALSE(Active("UI/Success"));
    EXPECT_EQ(Currency(), 0);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
}

TEST_F(GameManagerTest, NextLevelRunsTheFollowingLevelInTheSameScene) {
    WinLevel(3);
    ASSERT_EQ(GlobalScripts::CurrLevelIndex, 4);
    // A stale count is planted so that the later check for 0 proves a reset. Kills left over from
    // one level would otherwise count towards the target of the next.
    Manager().CountDeadAI = 5;
    Manager().OnTapNext();
    world->Step(1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Active("UI/Success"));
    EXPECT_FALSE(Active(PlayScene::LevelPath(3) + "/Intro"));
    EXPECT_FALSE(Active(PlayScene::LevelPath(3) + "/Enemies"));
    EXPECT_TRUE(Active(PlayScene::LevelPath(4) + "/Intro"));
    EXPECT_EQ(Manager().CountDeadAI, 0);
    EXPECT_EQ(Briefing(), skyline::MissionController::Briefing(4));
    // The scene is not reloaded, so the hero has to be moved to the spawn point of the new level.
    // One frame has already run, hence a tolerance instead of an exact match.
    const Vector3 hero = (*world)->Find("Hero")->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(hero, (*world)->Find("Spawn4")->GetTransform().Position()), 0.0f, 0.1f);

    PlayLevel();
    EXPECT_TRUE(Active(PlayScene::LevelPath(4) + "/Enemies"));
    Kill(2);
    Wait(1.1);
    EXPECT_TRUE(Active("UI/Success"));
    // Two wins at 1000 each: the second level pays in the same scene just as the first did.
    EXPECT_EQ(Currency(), 2000);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 5);
}

TEST_F(GameManagerTest, NextLevelDropsTheDelayedCallsOfTheLevelLeft) {
    Load(3);
    PlayLevel();
    Manager().OnFailAfter(0.5f);
    // No win has moved the index on, so it is set by hand to let the tap lead to level 4.
    GlobalScripts::CurrLevelIndex = 4;
    Manager().OnTapNext();
    // The old failure was due after 0.5 seconds, so a full second would bring it up if the tap had
    // not dropped it.
    Wait(1.0);
    EXPECT_FALSE(Active("UI/Failed")) << "the failure of the level left must not reach the next one";
    Manager().OnFailAfter(0.5f);
    Wait(0.6);
    EXPECT_TRUE(Active("UI/Failed")) << "the new level has an outcome of its own";
}

// The scene starts at level 13, so its level 0 has not been played and can be started in place.
// That is why the wrap from 14 to 0 needs no scene load here.
TEST_F(GameManagerTest, NextAfterTheFourteenthLevelStartsAgainAtLevelZero) {
    WinLevel(13);
    ASSERT_EQ(GlobalScripts::CurrLevelIndex, 14);
    Manager().OnTapNext();
    world->Step(1);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(Active(PlayScene::LevelPath(0) + "/Intro"));
    EXPECT_EQ(Briefing(), skyline::MissionController::Briefing(0));
    EXPECT_FALSE((*world)->Scenes().HasPendingLoad());
}

TEST_F(GameManagerTest, NextToALevelSpentInThisSceneReloadsTheSceneAtThatLevel) {
    // Level 0 has to be played in this very scene first, since that is what forces the reload. The
    // scene comes from a file because a reload needs something to read.
    LoadFromFile(0);
    PlayLevel();
    Kill(2);
    Wait(1.1);
    // As after fourteen levels in one scene: the next one wraps to level 0, whose intro has flown.
    GlobalScripts::CurrLevelIndex = 14;
    Manager().OnTapNext();
    EXPECT_TRUE((*world)->Scenes().HasPendingLoad());
    FinishReload();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(Active(PlayScene::LevelPath(0) + "/Intro"));
    PlayLevel();
    EXPECT_TRUE(Active(PlayScene::LevelPath(0) + "/Enemies"));
}

// The failure is due 3.0 seconds into play. One second passes before the pause and 1.9 after it,
// which makes 2.9 and no dialog yet; ten more frames, about 0.17 seconds at 60 a second, carry it
// past 3.0.
TEST_F(GameManagerTest, PauseFreezesPlayAndItsDelayedCallsUntilResumed) {
    Load(1);
    PlayLevel();
    EXPECT_TRUE(Active("UI/PauseBtn"));
    Manager().OnFailAfter(3.0f);
    Wait(1.0);
    Manager().OnTapPause();
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Active("UI/Paused"));
    EXPECT_FALSE(Active("UI/PauseBtn"));
    EXPECT_FALSE((*world)->Find("Controls")->GetComponent<Canvas>()->IsEnabled());
    world->Step(600);
    EXPECT_FALSE(Active("UI/Failed")) << "ten paused seconds do not bring the failure";
    Manager().OnTapResume();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Active("UI/Paused"));
    EXPECT_TRUE(Active("UI/PauseBtn"));
    Wait(1.9);
    EXPECT_FALSE(Active("UI/Failed"));
    world->Step(10);
    EXPECT_TRUE(Active("UI/Failed"));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Pause_Click", "Resume_Click"}));
}

TEST_F(GameManagerTest, RestartReloadsTheScene) {
    LoadFromFile(2);
    PlayLevel();
    // Set to 1 so that the 0 read after the tap can only come from the restart. It is read before
    // the reload finishes, so the tap itself has to clear it.
    Store().SetInt(Keys::InventoryStoredToLoad, 1);
    Manager().OnTapRestart();
    EXPECT_EQ(Store().GetInt(Keys::InventoryStoredToLoad), 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"Restart_Click"});
    FinishReload();
    EXPECT_FALSE(Active(PlayScene::LevelPath(2) + "/Enemies")) << "a fresh copy of the level";
    EXPECT_TRUE(Active(PlayScene::LevelPath(2) + "/Intro"));
}

TEST_F(GameManagerTest, ContinuingAfterTheFailureNeverPlaysOnWithADeadHero) {
    LoadFromFile(1);
    PlayLevel();
    (*world)->Find("Hero")->SendMessage("OnDeath");
    Wait(3.0);
    // Two frames beyond the three seconds, so that a failure falling due right at the end of the
    // wait has shown its dialog.
    world->Step(2);
    ASSERT_TRUE(Active("UI/Failed"));
    skyline::GameDialogs::instance->Dia_Restart_Custom();
    EXPECT_TRUE((*world)->Scenes().HasPendingLoad()) << "the level starts again from a reload";
    FinishReload();
    // The reloaded scene must again hold a hero that can be steered.
    EXPECT_NE((*world)->FindObjectOfType<skyline::ThirdPersonUserControl>(), nullptr);
    EXPECT_FALSE(Active("UI/Failed"));
}

// The clock of 3.0 seconds starts when its object is switched on. One second, a pause and 1.9 more
// leave it at 2.9, still open; another 0.2 brings it to 3.1 and loses the level.
TEST_F(GameManagerTest, AClockRunningOutLosesTheLevelInGameTimeAndOnlyAnOpenOne) {
    LoadWithClock(3, 3.0f);
    PlayLevel();
    Store().SetInt(Keys::InventoryStoredToLoad, 1);
    (*world)->Find("Clock")->SetActive(true);
    Wait(1.0);
    Manager().OnTapPause();
    world->Step(600);
    Manager().OnTapResume();
    Wait(1.9);
    EXPECT_FALSE(Active("UI/Failed")) << "ten paused seconds do not count";
    Wait(0.2);
    EXPECT_TRUE(Active("UI/Failed")) << "the time-up dialog";
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(Active("UI/PauseBtn"));
    EXPECT_EQ(Store().GetInt(Keys::InventoryStoredToLoad), 0) << "marked as no clean quit";
    Kill(2);
    Wait(1.1);
    EXPECT_FALSE(Active("UI/Success")) << "a level lost to the clock stays lost";
    EXPECT_EQ(Currency(), 0);

    // A level already won, or a clock switched off by its checkpoint, loses nothing to the clock.
    for (bool won : {true, false}) {
        SCOPED_TRACE(won);
        Store().SetInt(Keys::Rated, 1);
        // The clock now has one second. In the won round the kills come at once, so it runs out
        // before the success dialog is due and the win must already count. In the other round it
        // is switched off at 0.5, and the wait of 1.5 goes well past its end.
        LoadWithClock(3, 1.0f);
        PlayLevel();
        (*world)->Find("Clock")->SetActive(true);
        if (won) {
            Kill(2);
        } else {
            Wait(0.5);
            (*world)->Find("Clock")->SetActive(false);
        }
        Wait(1.5);
        EXPECT_FALSE(Active("UI/Failed"));
        EXPECT_EQ(Active("UI/Success"), won);
    }
}

TEST_F(GameManagerTest, KillTableWinsAtExactlyTheTarget) {
    const std::pair<int, int> targets[] = {{0, 1}, {1, 3}, {2, 4}, {6, 4}, {7, 6}, {18, 6}, {19, 6}};
    for (const auto& [level, target] : targets) {
        SCOPED_TRACE(level);
        EXPECT_EQ(skyline::GameManager::KillTarget(level), target);
        Store().SetInt(Keys::Rated, 1);  // no prompt in the way
        Load(level);
        PlayLevel();
        // The count is set by hand and OnDeadAI_ judges it as it stands, so one short of the
        // target must not win. For level 1 that means 2 does nothing and 3 wins.
        Manager().CountDeadAI = target - 1;
        Manager().OnDeadAI_();
        Wait(1.1);
        EXPECT_FALSE(Active("UI/Success"));
        Manager().CountDeadAI = target;
        Manager().OnDeadAI_();
        // On the other levels in the table the dialog is up as soon as the call returns; on level
        // 19 it must still be missing at this point.
        if (level == 19) {
            EXPECT_FALSE(Active("UI/Success")) << "the last level follows the won-level delay";
            Wait(1.1);
        }
        EXPECT_TRUE(Active("UI/Success"));
    }
}

TEST_F(GameManagerTest, PlayButtonWaitsForTheEndOfTheIntroFlight) {
    Load(6);
    Manager().StartPlay();
    world->Step(1);
    EXPECT_FALSE(Active("UI/PlayButton")) << "not while the camera is still flying";
    // The flight length comes from the fixture, so the wait follows it if it is changed; the extra
    // tenth steps past its end.
    Wait(introSeconds + 0.1);
    EXPECT_TRUE(Active("UI/PlayButton"));
    EXPECT_FALSE(Active(PlayScene::LevelPath(6) + "/Enemies"));
    Manager().StartGame();
    EXPECT_TRUE(Active(PlayScene::LevelPath(6) + "/Enemies"));
    EXPECT_FALSE(Active("UI/PlayButton"));
    EXPECT_TRUE(Active("UI/PauseBtn"));
}

TEST_F(GameManagerTest, TheHeroWearsTheLookOfTheChosenHero) {
    const Color looks[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    const Color own{0.5f, 0.5f, 0.5f, 1};
    // 0, 2 and 3 pick a look by index. 4 is one past the four looks and -1 lies before them, and
    // both must leave the hero's own grey.
    for (int chosen : {0, 2, 3, 4, -1}) {
        SCOPED_TRACE(chosen);
        Store().SetInt(Keys::MyPlayers, chosen);
        nlohmann::json document = PlayScene().Document();
        for (nlohmann::json& object : document["objects"]) {
            if (object["name"] != "Referees")
                continue;
            // The manager is taken as the first component of this object, so the scene document
            // has to keep it in that place.
            nlohmann::json& manager = object["components"][0];
            manager["mat"] = {{{"color", {own.r, own.g, own.b}}}};
            for (const Color& look : looks)
                manager["changematerials"].push_back({{"color", {look.r, look.g, look.b}}});
        }
        world = std::make_unique<TestWorld>();
        world->LoadSceneJson(document);
        // No frame is stepped after the load: the look must be on by the time loading returns.
        const Color worn = Manager().mat[0]->GetColor();
        const Color expected = chosen >= 0 && chosen < 4 ? looks[chosen] : own;
        EXPECT_NEAR(worn.r, expected.r, 1e-3f);
        EXPECT_NEAR(worn.g, expected.g, 1e-3f);
        EXPECT_NEAR(worn.b, expected.b, 1e-3f);
    }
}

}  // namespace
}  // namespace sky::test
