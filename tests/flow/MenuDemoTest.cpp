// The committed menu demo, replayed on the real scenes from the splash: consent by keyboard, the logos, the
// menu, the level panel, level 1 behind the loading bar, and play.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "flow/GlobalScripts.h"
#include "flow/StartImagecontroller.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/Material.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/scene/World.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

class MenuDemoTest : public ::testing::Test {
protected:
    MenuDemoTest() {
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>());
        StartImagecontroller::firstcount = 0;
        GlobalScripts::CurrLevelIndex = 5;
    }
    ~MenuDemoTest() override { sky::PreferenceStore::InstallDefault(nullptr); }

    /// Plays `demo` from `scene` for `frames` frames; the scenes passed through, in order.
    std::vector<std::string> Replay(const char* scene, const char* demo, int frames) {
        std::string error;
        EXPECT_TRUE(world->Scenes().LoadSceneNow(scene, error)) << error;
        sky::InputScript script;
        EXPECT_TRUE(sky::InputScript::Load(sky::test::SourceDir() + "/" + demo, script, error)) << error;
        world->System<sky::InputSystem>().PlayScript(std::move(script));
        std::vector<std::string> scenes{world->Scenes().ActiveSceneName()};
        // Background loads run on a worker thread: on a busy machine one may need more real time than the
        // frames take, so a load still under way at the end is waited for.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int frame = 0; frame < frames || (world->Scenes().HasPendingLoad() &&
                                               std::chrono::steady_clock::now() < giveUp);
             ++frame) {
            world.Step();
            if (frame >= frames)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (world->Scenes().ActiveSceneName() != scenes.back())
                scenes.push_back(world->Scenes().ActiveSceneName());
        }
        return scenes;
    }

    sky::test::TestWorld world;
};

TEST_F(MenuDemoTest, SplashConsentMenuLevelPanelLoadingAndPlay) {
    const auto scenes = Replay("Splash", "content/demos/splash-to-play.input.json", 1900);
    EXPECT_EQ(sky::PreferenceStore::Default().GetInt(PreferenceKeys::GDPRConsentAd), 1);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu_664", "MainPlayScene"}));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0) << "level 1 of the panel";
}

TEST_F(MenuDemoTest, MenuHeroShopBuysHeroOneAndPlaysInHisLook) {
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::Total_Currency, 1500);
    const auto scenes = Replay("MainMenu_664", "content/demos/menu-buy-hero.input.json", 200);
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu_664", "HeroSelection", "LevelSelection_LS3", "MainPlayScene"}));
    const sky::PreferenceStore& store = sky::PreferenceStore::Default();
    EXPECT_EQ(store.GetInt(PreferenceKeys::OwnedHero(1)), 1);
    EXPECT_EQ(store.GetInt(PreferenceKeys::Total_Currency), 500);
    EXPECT_EQ(store.GetInt(PreferenceKeys::MyPlayers), 1);
    auto* body = world->Find("Hero")->GetComponent<sky::MannequinRenderer>();
    ASSERT_NE(body, nullptr);
    const sky::Color torso = body->Materials().front()->GetColor();
    EXPECT_NEAR(torso.r, 0.46f, 1e-4f) << "the torso wears hero 1's steel grey";
    EXPECT_NEAR(torso.b, 0.52f, 1e-4f);
    const sky::Material* gloves = body->PartMaterial(sky::MannequinRenderer::Part::Hands);
    ASSERT_NE(gloves, nullptr);
    EXPECT_NEAR(gloves->GetColor().r, 0.62f, 1e-4f) << "and every other part his costume: red gauntlets";
    EXPECT_NEAR(gloves->GetColor().g, 0.12f, 1e-4f);
    EXPECT_FLOAT_EQ(body->Thickness(), 1.3f) << "in his heavy armoured build";
}

TEST_F(MenuDemoTest, OptionsRebindJumpThenTheNewKeyJumpsInPlay) {
    // The demo presses J in play too; the test presses it itself, so a slow read of the play scene on a busy
    // machine cannot make the demo's presses fall into the loading screen.
    const auto scenes = Replay("MainMenu_664", "content/demos/options-rebind-jump.input.json", 1100);
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu_664", "MainPlayScene"}));
    EXPECT_EQ(sky::PreferenceStore::Default().GetInt("Options.Key.Jump"), static_cast<int>(sky::KeyCode::J));
    world.StepSeconds(1.5);
    sky::GameObject& hero = *world->Find("Hero");
    const float start = hero.GetTransform().Position().y;
    sky::test::InputDriver(world->System<sky::InputSystem>()).PressKey(sky::KeyCode::J, 3);
    float highest = start;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        highest = std::max(highest, hero.GetTransform().Position().y);
    }
    EXPECT_GT(highest - start, 0.5f) << "J jumps";
}

}  // namespace
}  // namespace skyline
