/*
 * Loads one level at a time and checks what the mission controller makes of it: the briefing on
 * screen, the hero's spawn point, the one intro that is switched on, and the moment the level's
 * enemies wake. Each test calls Load first, then reads the scene by object path or goes through
 * the controller's static instance. Briefings and catalogue texts are two separate sets of
 * strings, so each has its own test.
 */
#include "missions/MissionController.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/PlayTest.h"

namespace sky::test {
namespace {

using skyline::MissionController;

class MissionControllerTest : public PlayTest {
protected:
    std::string Briefing() { return (*world)->Find("UI/Briefing")->GetComponent<Text>()->GetText(); }
    Vector3 HeroPosition() { return (*world)->Find("Hero")->GetTransform().Position(); }
    Vector3 Spawn(int point) {
        return (*world)->Find("Spawn" + std::to_string(point))->GetTransform().Position();
    }
};

TEST_F(MissionControllerTest, EachLevelShowsItsBriefingOnItsSpawnPoint) {
    struct Case {
        int level;
        const char* briefing;
        int spawn;
    };
    const Case cases[] = {
        {0, "Look Map to find 2 enemy and Kill it.", 0},
        {4, "Look Map to find 3 enemy and 3 Gangster,Kill it.", 4},
        {5, "Look Map to find 3 enemy and 3 Gangster,Kill it..", 1},
        {11, "Look Map to find 4 enemy and 1 Gangster,Kill it.", 1},
        {19, "Look Map to find 5 enemy and 5 Gangster, Kill it. ", 0},
        {20, "Look Map to find 5 enemy and 5 Gangster, Kill it. ", 0},  // a stored 20 plays the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Load(c.level);
        EXPECT_EQ(Briefing(), c.briefing);
        EXPECT_LT(Vector3::Distance(HeroPosition(), Spawn(c.spawn)), 0.1f);
        // Level 20 is clamped to 19, so that case expects the intro of level 19 to be on and that
        // of level 18 to be off.
        const int shown = std::min(c.level, 19);
        EXPECT_TRUE(Active(PlayScene::LevelPath(shown) + "/Intro"));
        if (shown > 0) {
            EXPECT_FALSE(Active(PlayScene::LevelPath(shown - 1) + "/Intro"));
        }
    }
}

TEST_F(MissionControllerTest, CatalogueTextsDifferFromTheBriefingsAndEndAtTheLastLevel) {
    Load(0);
    const MissionController& catalogue = *MissionController::instance;
    // The catalogue text of level 0 ends in ". ." where its briefing ends in a single dot, so one
    // set cannot stand in for the other.
    EXPECT_EQ(catalogue.GetMissionText(0), "Look Map to find 2 enemy and Kill it. .");
    EXPECT_EQ(catalogue.GetMissionText(1), "Look Map to find 2 enemy and 1 Gangster, Kill it.");
    EXPECT_EQ(catalogue.GetMissionText(19), "Look Map to find 5 enemy and 5 Gangster, Kill it.");
    EXPECT_EQ(catalogue.GetMissionText(20), "");
    EXPECT_EQ(catalogue.GetMissionText(-1), "");
}

TEST_F(MissionControllerTest, StartingAnIntroRunsPlayAtNormalSpeedAgain) {
    Load(7);
    (*world)->SetTimeScale(0.0f);
    MissionController::instance->selectlevelIntro();
    EXPECT_EQ((*world)->GetTime().timeScale, 1.0f);
}

TEST_F(MissionControllerTest, TheEnemyGroupWakesOnlyWhenPlayStarts) {
    Load(9);
    // A tenth of a second past the intro's end the group must still sleep: only selectlevel()
    // wakes it.
    Wait(introSeconds + 0.1);
    EXPECT_FALSE(Active(PlayScene::LevelPath(9) + "/Enemies"));
    EXPECT_FALSE(MissionController::instance->IsLevelFresh(9)) << "its intro has flown";
    EXPECT_TRUE(MissionController::instance->IsLevelFresh(10));
    MissionController::instance->selectlevel();
    EXPECT_TRUE(Active(PlayScene::LevelPath(9) + "/Enemies"));
}

}  // namespace
}  // namespace sky::test
