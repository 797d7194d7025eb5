// The twenty levels of the real play scene, walked one by one: each shows its briefing, places the hero, flies
// its intro to the end, arms its first objective, offers the play button and, on play, wakes an enemy group
// with exactly the briefed numbers of each kind. The objective chains add up to each level's kill target and
// can always be finished.
#include <regex>

#include <gtest/gtest.h>

#include "cameras/LevelIntro.h"
#include "enemies/CharacterAI.h"
#include "enemies/EnemyShoot.h"
#include "enemies/FightingPed.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "missions/CheckPoint.h"
#include "missions/LevelTimer.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::GlobalScripts;
using skyline::ObjectiveTypes;

constexpr const char* kScene = "content/scenes/MainPlayScene.scene.json";
// An upper limit in game seconds for the wait on the play button, so an intro that never ends
// fails the test and does not hang it.
constexpr double kLongestIntro = 15.0;

// Both numbers start at zero, so a kind the briefing does not name counts as none.
struct Briefed {
    int fighters = 0;
    int gangsters = 0;
};

/// The numbers the briefing promises: "find N enemy" and, when named, "M Gangster".
Briefed ReadBriefing(const std::string& text) {
    Briefed briefed;
    std::smatch match;
    // The word "find" ties the first number to the street fighters. "Look Map to find 3 enemy and
    // 3 Gangster,Kill it." gives 3 and 3; "Look Map to find 2 enemy and Kill it." has no match for
    // the second pattern and gives 2 and 0.
    if (std::regex_search(text, match, std::regex("find (\\d+) enemy")))
        briefed.fighters = std::stoi(match[1]);
    if (std::regex_search(text, match, std::regex("(\\d+) Gangster")))
        briefed.gangsters = std::stoi(match[1]);
    return briefed;
}

// Counts the components of one kind below a group. By default only active objects count, which
// suits a group that has been woken; a group still waiting for play needs includeInactive, or its
// count would be zero.
template <typename T>
int Count(const GameObject& group, bool includeInactive = false) {
    std::vector<T*> found;
    group.GetComponentsInChildren(found, includeInactive);
    return static_cast<int>(found.size());
}

class PlaySceneLevelsTest : public testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::InstallDefault(std::make_unique<PreferenceStore>());
        // Any mission number but 1: the first mission's tour is not played.
        PreferenceStore::Default().SetInt(skyline::PreferenceKeys::CurrentMission, 0);
    }
    void TearDown() override {
        // The world goes first, while the store it was loaded with is still installed.
        world.reset();
        PreferenceStore::InstallDefault(nullptr);
        GlobalScripts::CurrLevelIndex = 0;
    }

    // The level index is global and must be set before the scene loads, since the scene takes its
    // level from there. One frame then lets the scene's objects start. The old world is destroyed
    // here, so references taken from it end with this call.
    void Load(int level) {
        GlobalScripts::CurrLevelIndex = level;
        world = std::make_unique<TestWorld>();
        world->LoadScene(kScene);
        world->Step(1);
    }
    GameObject& Find(const std::string& path) {
        GameObject* object = (*world)->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    skyline::MissionController& Catalogue() { return *skyline::MissionController::instance; }
    skyline::ObjectiveHandler& Objectives() { return *skyline::ObjectiveHandler::instance; }

    std::unique_ptr<TestWorld> world;
};

TEST_F(PlaySceneLevelsTest, EveryLevelRunsFromItsBriefingThroughItsIntroToItsEnemyGroup) {
    for (int level = 0; level < GlobalScripts::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        Load(level);
        const std::string briefing = Find("PlayUI/GamePlayUI/BriefingPanel/Briefing").GetComponent<Text>()->GetText();
        EXPECT_EQ(briefing, skyline::MissionController::Briefing(level));
        const int spawn = skyline::MissionController::SpawnPointOf(level);
        const Vector3 spawnPosition = Find("SpawnPoint" + std::to_string(spawn)).GetTransform().Position();
        EXPECT_LT(Vector3::Distance(Find("Hero").GetTransform().Position(), spawnPosition), 0.2f);

        GameObject& intro = *Catalogue().IntroLevels[static_cast<size_t>(level)];
        EXPECT_TRUE(intro.ActiveInHierarchy());
        EXPECT_TRUE(Find("Levels/IntroCamera").ActiveInHierarchy()) << "the flight is on screen";
        EXPECT_FALSE(Objectives().Started);
        GameObject& playButton = Find("PlayUI/PlayButton");
        // Adds up game time frame by frame. The loop ends when the button shows or the limit is
        // reached, and the assertion after it tells the two apart; a failure there ends the whole
        // test, later levels included.
        double flown = 0.0;
        while (!playButton.ActiveInHierarchy() && flown < kLongestIntro) {
            world->Step(1);
            flown += TestWorld::kFrameTime;
        }
        ASSERT_TRUE(playButton.ActiveInHierarchy()) << "the intro ends with the play button";
        EXPECT_GT(flown, 5.0) << "a flight of a few points, each followed for seconds";
        // Only the component is gone. The object that carried it remains, so the reference taken
        // before the flight is still good.
        EXPECT_EQ(intro.GetComponent<skyline::LevelIntro>(), nullptr) << "the intro removed itself";
        EXPECT_FALSE(Find("Levels/IntroCamera").ActiveInHierarchy());
        // This was false right after the load: the objectives are armed during the intro, before
        // play begins, and Progress still stands at the first one.
        EXPECT_TRUE(Objectives().Started);
        EXPECT_EQ(Objectives().Progress, 0);
        EXPECT_EQ(Objectives().currentLevel, level);

        GameObject& group = *Catalogue().EnemyinLevels[static_cast<size_t>(level)];
        EXPECT_FALSE(group.ActiveInHierarchy()) << "the enemies wait for play";
        // Starts play directly on the manager, without a click on the button. The group must be
        // asleep before this call and awake one frame after it.
        skyline::GameManager::instance->StartGame();
        world->Step(1);
        EXPECT_TRUE(group.ActiveInHierarchy());
        const Briefed briefed = ReadBriefing(briefing);
        const NavigationSystem& navigation = (*world)->System<NavigationSystem>();
        // Counts active enemies only, so one that stayed asleep when its group woke fails the
        // match with the briefing just as a missing one does.
        EXPECT_EQ(Count<skyline::FightingPed>(group), briefed.fighters);
        EXPECT_EQ(Count<skyline::CharacterAI>(group), briefed.gangsters);
        // Street fighters switch their agents on when they wake: every enemy must stand where it can walk.
        std::vector<NavMeshAgent*> agents;
        // Agents that are not switched on yet are included, because they need walkable ground as
        // soon as they are.
        group.GetComponentsInChildren(agents, true);
        for (const NavMeshAgent* agent : agents) {
            const Vector3 at = agent->GetTransform().Position();
            Vector3 onMesh;
            // Finding a point on the mesh is not enough, as it may lie some way off: it must be
            // within 0.5 of the enemy. onMesh is read only when the sample succeeded.
            EXPECT_TRUE(navigation.SamplePosition(at, onMesh) && Vector3::Distance(at, onMesh) < 0.5f)
                << agent->GetGameObject().Path() << " is off the scene's mesh";
        }
    }
}

TEST_F(PlaySceneLevelsTest, ObjectiveChainsAddUpToTheKillTargetsAndCanAlwaysBeFinished) {
    // One load serves all twenty levels, because the scene holds every level's chain and enemy
    // group. None of the groups has been woken, so the counts below include inactive objects.
    Load(0);
    int enemiesInAll = 0;
    for (int level = 0; level < GlobalScripts::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const skyline::Level& chain = Objectives().AllObjectives[static_cast<size_t>(level)];
        GameObject& group = *Catalogue().EnemyinLevels[static_cast<size_t>(level)];
        // Takes in EnemyShoot as well, a third kind that the briefing numbers leave out, since the
        // question here is how many enemies there are to kill.
        const int enemies = Count<skyline::FightingPed>(group, true) + Count<skyline::CharacterAI>(group, true) +
                            Count<skyline::EnemyShoot>(group, true);
        int kills = 0;
        bool checkpointSeen = false;
        for (const skyline::Objective& objective : chain.All) {
            if (objective.type == ObjectiveTypes::Kill) {
                // Deaths while a checkpoint is current count for nothing: a kill objective after one could
                // be left without enemies to clear it.
                EXPECT_FALSE(checkpointSeen) << "a kill objective after a checkpoint";
                // A kill objective needs as many deaths as it has associated objects, so one with
                // three objects adds 3 to the level's total.
                kills += static_cast<int>(objective.AsociatedObjects.size());
            } else {
                // From here on no kill objective may follow in this level; the flag starts afresh
                // with the next one.
                checkpointSeen = true;
                // Exactly one object per checkpoint objective, and it has to be sure before the
                // first element is read below.
                ASSERT_EQ(objective.AsociatedObjects.size(), 1u);
                GameObject& pad = *objective.AsociatedObjects[0].AObject;
                EXPECT_NE(pad.GetComponent<skyline::CheckPoint>(), nullptr);
                // A rescue is against the clock; securing a place is not.
                EXPECT_EQ(pad.GetComponent<skyline::LevelTimer>() != nullptr,
                          objective.type == ObjectiveTypes::Rescue);
            }
            for (const skyline::AssociatedObject& shown : objective.AsociatedObjects)
                EXPECT_TRUE(shown.AObject->GetTransform().IsChildOf(group.GetTransform()))
                    << "an objective's objects leave with its level's group";
        }
        // The chain must ask for exactly the manager's target. The group may hold more enemies
        // than that but not fewer, or the last kill objective could not be cleared.
        EXPECT_EQ(kills, skyline::GameManager::KillTarget(level));
        EXPECT_LE(kills, enemies);
        const Briefed briefed = ReadBriefing(skyline::MissionController::Briefing(level));
        enemiesInAll += briefed.fighters + briefed.gangsters;
    }
    // A fixed total over all levels, both kinds together; level 0 adds 2 and level 4 adds 3 + 3 =
    // 6. The other test compares each group with its own briefing, so a change made to both alike
    // would pass there and shows up here.
    EXPECT_EQ(enemiesInAll, 135);
}

}  // namespace
}  // namespace sky::test
