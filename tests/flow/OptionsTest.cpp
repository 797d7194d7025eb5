// The options panel on the real scenes, headless: values kept across a restart of the store, put in force
// on the mixer and the orbit camera, clamped when a hand-edited store holds nonsense, and reachable from the
// pause dialog.
#include <gtest/gtest.h>

#include "cameras/PlayerCamera.h"
#include "flow/GameOptions.h"
#include "flow/StartImagecontroller.h"
#include "platform/audio/AudioSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::test::TestWorld;

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() { Restart(); }
    ~OptionsTest() override { sky::PreferenceStore::InstallDefault(nullptr); }

    /// A new store read back from the same file, as the next run of the game would.
    void Restart() {
        sky::PreferenceStore::InstallDefault(nullptr);
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>(folder / "prefs.db"));
    }
    void Open(TestWorld& world, const char* scene) {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadSceneNow(scene, error)) << error;
        world.Step();
    }
    void Click(TestWorld& world, const std::string& path) {
        sky::GameObject* object = world->Find(path);
        ASSERT_NE(object, nullptr) << path;
        sky::Button* button = object->GetComponent<sky::Button>();
        button->Press();
        button->Lift(true);
        world.Step();
    }
    std::string Value(TestWorld& world, const std::string& row) {
        return world->Find("Options/Panel/Card/" + row + "/Value")->GetComponent<sky::Text>()->GetText();
    }

    sky::test::ScratchFolder folder;
};

TEST_F(OptionsTest, ChangesApplyAtOnceAndSurviveARestart) {
    {
        TestWorld world;
        Open(world, "MainMenu_664");
        Click(world, "Menu/MainMenuPanel/Options");
        world.StepSeconds(0.5);
        ASSERT_TRUE(world->Find("Options/Panel")->ActiveInHierarchy());
        for (int i = 0; i < 3; ++i) Click(world, "Options/Panel/Card/Volume/Down");
        Click(world, "Options/Panel/Card/Sensitivity/Up");
        Click(world, "Options/Panel/Card/InvertY/Toggle");
        EXPECT_FLOAT_EQ(world->System<sky::AudioSystem>().MasterVolume(), 0.7f) << "the mixer hears it at once";
        EXPECT_EQ(Value(world, "Volume"), "<size=26>70%</size>");
        Click(world, "Options/Panel/Card/Back");
        world.StepSeconds(0.5);
        EXPECT_FALSE(world->Find("Options/Panel")->ActiveInHierarchy());
    }
    Restart();
    TestWorld world;
    Open(world, "MainMenu_664");
    EXPECT_FLOAT_EQ(world->System<sky::AudioSystem>().MasterVolume(), 0.7f);
    EXPECT_EQ(GameOptions::Read(GameOptions::kMouseSensitivity), 125);
    EXPECT_EQ(GameOptions::Read(GameOptions::kInvertY), 1);
    EXPECT_EQ(Value(world, "InvertY"), "<size=26>On</size>");
}

TEST_F(OptionsTest, HandEditedValuesOutsideTheirRangeAreClampedWithOneWarning) {
    TestWorld world;
    struct Case {
        const GameOptions::Option& option;
        int stored;
        int read;
    };
    for (const Case& c : {Case{GameOptions::kMasterVolume, 250, 100}, Case{GameOptions::kMasterVolume, -5, 0},
                          Case{GameOptions::kMouseSensitivity, 0, 25}, Case{GameOptions::kInvertY, 7, 1}}) {
        world.Log().Clear();
        sky::PreferenceStore::Default().SetInt(c.option.key, c.stored);
        EXPECT_EQ(GameOptions::Read(c.option), c.read) << c.option.key << " = " << c.stored;
        EXPECT_EQ(GameOptions::Read(c.option), c.read);
        EXPECT_EQ(world.Log().Count(sky::LogLevel::Warning, c.option.key), 1) << "warned once";
    }
    for (const GameOptions::Option* option : GameOptions::kAll)
        EXPECT_TRUE(std::string_view(option->key).starts_with("Options.")) << "no clash with the progress keys";
}

TEST_F(OptionsTest, ThePauseDialogOpensTheOptionsAndTheCameraFollowsThem) {
    GameOptions::Write(GameOptions::kMouseSensitivity, 200);
    GameOptions::Write(GameOptions::kInvertY, 1);
    TestWorld world;
    Open(world, "MainPlayScene");
    const PlayerCamera& camera = *world->FindObjectOfType<PlayerCamera>();
    EXPECT_FLOAT_EQ(camera.xSpeed, 300.0f) << "twice the scene's gain";
    EXPECT_FLOAT_EQ(camera.ySpeed, -300.0f) << "and the pitch turned round";

    world->Find("Dialogs/Paused")->SetActive(true);
    world.Step();
    Click(world, "Dialogs/Paused/Panel/Options");
    world.StepSeconds(0.5);
    EXPECT_TRUE(world->Find("Options/Panel")->ActiveInHierarchy());
    Click(world, "Options/Panel/Card/InvertY/Toggle");
    EXPECT_FLOAT_EQ(camera.ySpeed, 300.0f) << "a change applies while paused";
}

}  // namespace
}  // namespace skyline
