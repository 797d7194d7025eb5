/*
 * Installs test versions of the default services before each test and removes them afterwards, and
 * drives a PlayScene by stepping its world. Load() comes first, since it creates the world that
 * the other helpers step and search; PlayLevel() then takes the level from its intro into play.
 */
#include "support/PlayTest.h"

#include <cmath>

#include "platform/scene/World.h"

namespace sky::test {

void PlayTest::SetUp() {
    PreferenceStore::InstallDefault(std::make_unique<PreferenceStore>());
    auto analytics = std::make_unique<AnalyticsLogger>();
    analytics->SetEnabled(true);
    AnalyticsLogger::InstallDefault(std::move(analytics));
    // Records the last argument and reports success without starting anything.
    auto opener = std::make_unique<PageOpener>([this](const std::vector<std::string>& argv, std::string&) {
        opened.push_back(argv.back());
        return true;
    });
    std::string error;
    EXPECT_TRUE(opener->ParsePages({{"store", "https://example.com/store"}}, "test pages", error)) << error;
    PageOpener::InstallDefault(std::move(opener));
    skyline::GlobalScripts::CurrLevelIndex = 0;
    // Any mission number but 1: no tour.
    PreferenceStore::Default().SetInt(skyline::PreferenceKeys::CurrentMission, 0);
}

void PlayTest::TearDown() {
    // The world goes first, while the default services are still installed.
    world.reset();
    PreferenceStore::InstallDefault(nullptr);
    AnalyticsLogger::InstallDefault(nullptr);
    PageOpener::InstallDefault(nullptr);
    skyline::GlobalScripts::CurrLevelIndex = 0;
}

void PlayTest::Load(int level, const PlayScene& scene) {
    skyline::GlobalScripts::CurrLevelIndex = level;
    world = std::make_unique<TestWorld>();
    world->LoadSceneJson(scene.Document());
    world->Step(1);
}

void PlayTest::PlayLevel() {
    // introSeconds has to match the scene's IntroSeconds(); both start at 2. The extra 0.1 s steps
    // past the end of the intro.
    Wait(introSeconds + 0.1);
    ASSERT_TRUE(Active("UI/PlayButton")) << "the intro ends with the play button";
    Manager().StartGame();
    world->Step(1);
}

void PlayTest::Wait(double seconds) {
    // Rounded up, so a part of a frame counts as a whole one.
    world->Step(static_cast<int>(std::ceil(seconds / TestWorld::kFrameTime)));
}

void PlayTest::Kill(int count) {
    for (int i = 0; i < count; ++i) {
        // The count is raised before the report, so it already includes this kill when
        // EnemyKilled() runs.
        Manager().CountDeadAI += 1;
        Objectives().EnemyKilled();
    }
}

bool PlayTest::Active(const std::string& path) {
    GameObject* object = (*world)->Find(path);
    // A missing path fails the test as well as returning false, so a mistyped name is not taken
    // for an inactive object.
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
}

std::vector<std::string> PlayTest::Events() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : AnalyticsLogger::Default().Events())
        names.push_back(event.name);
    return names;
}

}  // namespace sky::test
