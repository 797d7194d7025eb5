/*
 * Runs short objective chains through kills, direct calls of Progressed and a real checkpoint
 * contact. Progress is the index of the current objective and moves at once, while the objects on
 * show change later, under a black screen; several tests hold the two apart. Start loads a level
 * with its chain and then begins play, and reports that come before play must leave no trace.
 */
#include "missions/ObjectiveHandler.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "support/PlayTest.h"

namespace sky::test {
namespace {

using Goal = PlayScene::Goal;

class ObjectiveHandlerTest : public PlayTest {
protected:
    void Start(int level, std::vector<Goal> chain) {
        Load(level, PlayScene().Chain(std::move(chain)));
        PlayLevel();
    }
    std::string Level(int level, const std::string& child) { return PlayScene::LevelPath(level) + "/" + child; }
    float OverlayAlpha() { return (*world)->Find("UI/Fade")->GetComponent<Image>()->GetColor().a; }
    // True as soon as the win is decided, while OnSuccess is still scheduled or a scene load is
    // pending, so a test need not wait for the dialog.
    bool Won() { return (*world)->Scenes().HasPendingLoad() || skyline::GameManager::instance->IsInvoking("OnSuccess"); }
};

TEST_F(ObjectiveHandlerTest, AKillObjectiveNeedsExactlyItsCountAndOtherKindsIgnoreDeaths) {
    Start(0, {{"Kill", 3}, {"Secure", 1}, {"Kill", 1}});
    EXPECT_TRUE(Objectives().Started);
    EXPECT_EQ(Objectives().Progress, 0);
    EXPECT_EQ(Objectives().Enemies, 3);
    Kill(2);
    EXPECT_EQ(Objectives().Progress, 0);
    Kill(1);
    EXPECT_EQ(Objectives().Progress, 1) << "the third death clears it";
    Kill(1);
    Wait(3.0);
    EXPECT_EQ(Objectives().Progress, 1) << "a death while the objective is Secure counts for nothing";
    // The manager's count takes in the death during Secure: 2 + 1 + 1 = 4, though only three of
    // them cleared anything.
    EXPECT_EQ(Manager().CountDeadAI, 4) << "yet the game manager counts every kill";
    Objectives().Progressed();
    EXPECT_EQ(Objectives().Progress, 2);
    EXPECT_EQ(Objectives().Enemies, 1);
    Kill(1);
    EXPECT_TRUE(Won());
}

TEST_F(ObjectiveHandlerTest, TheFadeSwapsTheObjectsWhileTheScreenIsBlack) {
    Start(0, {{"Kill", 1, true}, {"Secure", 1}});
    EXPECT_TRUE(Active(Level(0, "Marker0")));
    EXPECT_FALSE(Active(Level(0, "Checkpoint0")));
    EXPECT_FALSE(Active("UI/Fade"));
    Kill(1);
    world->Step(1);
    EXPECT_TRUE(Active("UI/Fade"));
    EXPECT_TRUE(Objectives().fadeIn);
    // This makes 59 frames since the kill, just short of full black. Two more reach an alpha of 1,
    // and the swap comes on the frame after that, so the player never sees objects appear or
    // vanish.
    world->Step(58);
    EXPECT_LT(OverlayAlpha(), 1.0f);
    EXPECT_TRUE(Active(Level(0, "Marker0"))) << "nothing changes while the player can see it";
    EXPECT_FALSE(Active(Level(0, "Checkpoint0")));
    world->Step(2);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    world->Step(1);
    EXPECT_FALSE(Active(Level(0, "Marker0")));
    EXPECT_TRUE(Active(Level(0, "Checkpoint0")));
    EXPECT_TRUE(Objectives().fadeOut);
    world->Step(62);
    EXPECT_FALSE(Active("UI/Fade"));
    EXPECT_FALSE(Objectives().fading);
}

TEST_F(ObjectiveHandlerTest, ADeathDuringTheFadeCountsAgainstTheNewObjective) {
    Start(0, {{"Kill", 1}, {"Kill", 2}, {"Secure", 1}});
    Kill(1);
    // Ten frames are well inside the fade in, which takes about sixty.
    world->Step(10);
    ASSERT_TRUE(Objectives().fading);
    Kill(1);
    EXPECT_EQ(Objectives().Progress, 1) << "the new objective is not skipped";
    // The death is taken from the second objective's count of 2, which leaves 1. Had the first
    // objective still been counting, this kill would have been lost or would have skipped a step.
    EXPECT_EQ(Objectives().Enemies, 1);
    Kill(1);
    EXPECT_EQ(Objectives().Progress, 2);
    // Progress moved twice during one fade, so the swap must go from the first objective's objects
    // straight to the third's. Marker1 and Marker2 belong to the second and must not be left on.
    Wait(3.0);
    EXPECT_FALSE(Active(Level(0, "Marker0")));
    EXPECT_FALSE(Active(Level(0, "Marker1")));
    EXPECT_FALSE(Active(Level(0, "Marker2")));
    EXPECT_TRUE(Active(Level(0, "Checkpoint0"))) << "after two objectives in one fade the third is on show";
}

TEST_F(ObjectiveHandlerTest, ReportsOutsideTheLevelInPlayAreIgnored) {
    // Loads without starting play, so the level is still in its intro when the first reports
    // arrive.
    Load(0, PlayScene().Chain({{"Kill", 1}, {"Secure", 1}}));
    Kill(1);
    Objectives().Progressed();
    EXPECT_FALSE(Objectives().Started) << "deaths and checkpoints during the intro arm nothing";
    PlayLevel();
    EXPECT_EQ(Objectives().Progress, 0);
    // The kill made during the intro was not taken off the count.
    EXPECT_EQ(Objectives().Enemies, 1);
    Kill(1);
    Objectives().Progressed();
    EXPECT_EQ(Objectives().Progress, 2);
    // Progress now equals the length of the chain, which is the finished state: there is no
    // current objective, and later reports must not index the chain.
    EXPECT_EQ(Objectives().CurrentObjective(), nullptr);
    Kill(5);
    Objectives().Progressed();
    EXPECT_EQ(Objectives().Progress, 2) << "nothing is read past the end of the chain";
}

TEST_F(ObjectiveHandlerTest, TheLastLevelIsWonWithoutANextLevelByKillsAndByCheckpoints) {
    struct Case {
        int level;
        const char* last;
        bool nextShown;
        bool lastObjectsShown;
    };
    // Level 19 is the last, so its dialog offers no next level, while level 3 does. The end of the
    // chain leaves a kill objective's marker on show but puts a checkpoint away, here without any
    // contact, because the test calls Progressed itself.
    const Case cases[] = {{19, "Kill", false, true},
                          {19, "Secure", false, false},
                          {3, "Rescue", true, false},
                          {3, "Kill", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.last);
        Start(c.level, {{c.last, 1, true}});
        if (std::string(c.last) == "Kill")
            Kill(1);
        else
            Objectives().Progressed();
        Wait(1.1);
        EXPECT_TRUE(Active("UI/Success"));
        EXPECT_EQ(Active("UI/Success/Next"), c.nextShown);
        const std::string object = std::string(c.last) == "Kill" ? "Marker0" : "Checkpoint0";
        EXPECT_EQ(Active(Level(c.level, object)), c.lastObjectsShown);
    }
}

TEST_F(ObjectiveHandlerTest, TheHeroTouchingACheckpointClearsItOnce) {
    Start(4, {{"Secure", 1}, {"Rescue", 1}});
    GameObject* checkpoint = (*world)->Find(Level(4, "Checkpoint0"));
    ASSERT_TRUE(checkpoint->ActiveInHierarchy());
    // The hero drops onto the pad: a contact of his own body, through the physics step.
    GameObject* hero = (*world)->Find("Hero");
    hero->GetTransform().SetPosition(checkpoint->GetTransform().Position() + Vector3{0, 0.6f, 0});
    Wait(1.0);
    EXPECT_FALSE(checkpoint->ActiveSelf()) << "the checkpoint switches itself off";
    EXPECT_EQ(Objectives().Progress, 1);
    // The hero has not been moved since the contact. The wait outlasts the fade, so the second
    // checkpoint is on while he stands where the first one was.
    Wait(2.5);
    EXPECT_TRUE(Active(Level(4, "Checkpoint1")));
    EXPECT_EQ(Objectives().Progress, 1) << "standing on the spot of the old one clears nothing more";
}

}  // namespace
}  // namespace sky::test
