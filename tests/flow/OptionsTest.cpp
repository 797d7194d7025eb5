// The options panel on the real scenes, headless: values kept across a restart of the store, put in force
// on the mixer and the orbit camera, clamped when a hand-edited store holds nonsense, and reachable from the
// pause dialog.
#include <gtest/gtest.h>

#include "cameras/PlayerCamera.h"
#include "flow/GameOptions.h"
#include "flow/StartImagecontroller.h"
#include "vehicles/GameControl.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::test::TestWorld;

// Each test gets a file-backed preference store in its own scratch folder. The tests build their
// worlds themselves instead of sharing a fixture member, because a test of persistence must end
// one world, call Restart and build the next on the reread store. A test that wants a setting in
// force from the start writes it before it opens the scene.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() { Restart(); }
    // The body runs before the folder member is destroyed, so the store lets go of prefs.db while
    // the folder still exists.
    ~OptionsTest() override { sky::PreferenceStore::InstallDefault(nullptr); }

    /// A new store read back from the same file, as the next run of the game would.
    void Restart() {
        // The old store goes first, in a call of its own. An argument is built before the call it
        // is passed to, so a single call would open the new store on prefs.db while the old one
        // still held it.
        sky::PreferenceStore::InstallDefault(nullptr);
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>(folder / "prefs.db"));
    }
    void Open(TestWorld& world, const char* scene) {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadSceneNow(scene, error)) << error;
        world.Step();
    }
    // Drives the button component directly, with no pointer position and no check that the button
    // is visible or takes clicks. Find also returns inactive objects, so a button on a hidden page
    // is reached just the same; tests that care about visibility must check it themselves.
    void Click(TestWorld& world, const std::string& path) {
        sky::GameObject* object = world->Find(path);
        ASSERT_NE(object, nullptr) << path;
        sky::Button* button = object->GetComponent<sky::Button>();
        button->Press();
        button->Lift(true);
        world.Step();
    }
    // Takes page and row together: "Sound/MasterVolume" reads
    // Options/Panel/Card/Sound/MasterVolume/Value. The text comes back with its markup, so
    // expectations must include the size tags, and it can be read with the panel closed.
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
        for (int i = 0; i < 3; ++i) Click(world, "Options/Panel/Card/Sound/MasterVolume/Down");
        Click(world, "Options/Panel/Card/TabControls");
        Click(world, "Options/Panel/Card/Controls/MouseSensitivity/Up");
        Click(world, "Options/Panel/Card/Controls/InvertY/Toggle");
        EXPECT_FLOAT_EQ(world->System<sky::AudioSystem>().MasterVolume(), 0.7f) << "the mixer hears it at once";
        EXPECT_EQ(Value(world, "Sound/MasterVolume"), "<size=26>70%</size>");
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
    // The panel has not been opened in this world, so the row's text was filled in from the store
    // and not by a click.
    EXPECT_EQ(Value(world, "Controls/InvertY"), "<size=26>On</size>");
}

// Every page's rows, changed in the menu, are in force at once and again in the next run of the game.
TEST_F(OptionsTest, EveryPageAppliesItsRowsAtOnceAndAgainAfterARestart) {
    // Run on both worlds, with `when` telling in a failure which of them it was. It needs a world
    // it may disturb: it steps two frames and leaves the left stick pushed to 0.9, so it comes
    // last in each.
    const auto expectInForce = [](TestWorld& world, const char* when) {
        const sky::AudioSystem& audio = world->System<sky::AudioSystem>();
        EXPECT_FLOAT_EQ(audio.BusVolume(sky::AudioBus::Music), 0.5f) << when;
        EXPECT_FLOAT_EQ(audio.BusVolume(sky::AudioBus::Effects), 0.8f) << when;
        EXPECT_FALSE(audio.MutesWhenUnfocused()) << when;
        const sky::RenderSystem& render = world->System<sky::RenderSystem>();
        EXPECT_EQ(render.Settings().shadowMapSize, GameOptions::kPresets[0].shadowMapSize) << when;
        EXPECT_EQ(render.Settings().shadowFilterTaps, GameOptions::kPresets[0].shadowFilterTaps) << when;
        EXPECT_FLOAT_EQ(render.DrawDistance(), GameOptions::kPresets[0].drawDistance) << when;
        EXPECT_FLOAT_EQ(render.RenderScale(), 0.8f) << when;
        EXPECT_TRUE(world->System<sky::UiSystem>().FrameRate().IsShown()) << when;
        EXPECT_FLOAT_EQ(world->System<sky::UiSystem>().TextScale(), GameOptions::kLargeTextScale) << when;
        EXPECT_EQ(GameOptions::Read(GameOptions::kControlMode), 1) << when;
        EXPECT_EQ(GameOptions::Read(GameOptions::kVsync), 0) << when;
        EXPECT_EQ(GameOptions::Read(GameOptions::kReduceSlowMotion), 1) << when;
        // A stick pushed a little past the old dead zone (20 %) but inside the new one (30 %) reads nothing.
        sky::InputSystem& input = world->System<sky::InputSystem>();
        input.Inject({.target = sky::ScriptTarget::GamepadAxis, .gamepadAxis = sky::GamepadAxis::LeftX, .value = 0.26f});
        world.Step();
        // Exactly zero: 0.26 is over 0.20 and under 0.30, so a dead zone left at its old width
        // would let some of it through.
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << when;
        input.Inject({.target = sky::ScriptTarget::GamepadAxis, .gamepadAxis = sky::GamepadAxis::LeftX, .value = 0.9f});
        world.Step();
        // Guards against a dead zone that swallows everything. The bound leaves room for rescaling
        // the part beyond the dead zone, which would give (0.9 - 0.3) / (1 - 0.3), about 0.86.
        EXPECT_GT(input.GetAxis("Horizontal"), 0.8f) << when;
    };
    {
        TestWorld world;
        Open(world, "MainMenu_664");
        Click(world, "Menu/MainMenuPanel/Options");
        const std::string card = "Options/Panel/Card/";
        for (int i = 0; i < 3; ++i) Click(world, card + "Sound/MusicVolume/Down");
        for (int i = 0; i < 2; ++i) Click(world, card + "Sound/EffectsVolume/Down");
        Click(world, card + "Sound/MuteInBackground/Toggle");
        Click(world, card + "TabControls");
        EXPECT_FALSE(world->Find(card + "Sound")->ActiveSelf()) << "one page at a time";
        EXPECT_EQ(Value(world, "Controls/ControlMode"), "<size=26>Simple</size>");
        Click(world, card + "Controls/ControlMode/Toggle");
        EXPECT_EQ(Value(world, "Controls/ControlMode"), "<size=26>Touch</size>");
        for (int i = 0; i < 2; ++i) Click(world, card + "Controls/DeadZone/Up");
        EXPECT_EQ(Value(world, "Controls/DeadZone"), "<size=26>30%</size>");
        Click(world, card + "TabGraphics");
        Click(world, card + "Graphics/Vsync/Toggle");
        Click(world, card + "Graphics/Quality/Toggle");
        EXPECT_EQ(Value(world, "Graphics/Quality"), "<size=26>Low</size>") << "from Auto to the first preset";
        for (int i = 0; i < 2; ++i) Click(world, card + "Graphics/RenderScale/Down");
        EXPECT_EQ(Value(world, "Graphics/RenderScale"), "<size=26>80%</size>");
        Click(world, card + "Graphics/ShowFrameRate/Toggle");
        Click(world, card + "TabAccess");
        Click(world, card + "Access/ReduceSlowMotion/Toggle");
        Click(world, card + "Access/LargeText/Toggle");
        EXPECT_EQ(Value(world, "Access/LargeText"), "<size=26>Large</size>");
        expectInForce(world, "at once");
    }
    Restart();
    TestWorld world;
    Open(world, "MainMenu_664");
    expectInForce(world, "after a restart");
}

TEST_F(OptionsTest, TheQualityRowWalksThePresetsAndBackToTheSettingsOwn) {
    TestWorld world;
    Open(world, "MainMenu_664");
    const sky::RenderSystem& render = world->System<sky::RenderSystem>();
    // Taken before the first click, since Auto must later bring back this very size.
    const int ownSize = render.Settings().shadowMapSize;
    Click(world, "Menu/MainMenuPanel/Options");
    Click(world, "Options/Panel/Card/TabGraphics");
    // Relies on a fresh store, which starts at Auto: each click moves one preset on, in the order
    // of kPresets, and the click after the loop wraps round to Auto. `render` is a reference, so
    // it shows each change without being fetched again.
    for (const GameOptions::QualityPreset& preset : GameOptions::kPresets) {
        Click(world, "Options/Panel/Card/Graphics/Quality/Toggle");
        EXPECT_EQ(Value(world, "Graphics/Quality"), std::string("<size=26>") + preset.name + "</size>");
        EXPECT_EQ(render.Settings().shadowMapSize, preset.shadowMapSize) << preset.name;
        EXPECT_FLOAT_EQ(render.DrawDistance(), preset.drawDistance) << preset.name;
        EXPECT_EQ(render.Settings().msaa, preset.msaa) << preset.name << ": the scene's samples change at once";
    }
    Click(world, "Options/Panel/Card/Graphics/Quality/Toggle");
    EXPECT_EQ(Value(world, "Graphics/Quality"), "<size=26>Auto</size>");
    EXPECT_EQ(render.Settings().shadowMapSize, ownSize);
    EXPECT_FLOAT_EQ(render.DrawDistance(), 0.0f) << "each camera's own far plane again";

    sky::GraphicsSettings window;
    GameOptions::Write(GameOptions::kQuality, 3);
    GameOptions::Write(GameOptions::kFullscreen, 1);
    GameOptions::Write(GameOptions::kVsync, 0);
    GameOptions::AdjustWindowSettings(window);
    EXPECT_TRUE(window.fullscreen);
    EXPECT_FALSE(window.vsync);
}

TEST_F(OptionsTest, TheStoredControlModeIsThePlaySceneOwnUnlessTheCommandLineChoseOne) {
    GameOptions::Write(GameOptions::kControlMode, 1);
    {
        TestWorld world;
        Open(world, "MainPlayScene");
        EXPECT_EQ(GameControl::CurrentMode(), ControlMode::touch);
    }
    // The stored mode is still touch here, so simple can only come from the request.
    GameControl::SetRequestedMode(ControlMode::simple);
    {
        TestWorld world;
        Open(world, "MainPlayScene");
        EXPECT_EQ(GameControl::CurrentMode(), ControlMode::simple) << "--controls wins for the run";
    }
    // The request is static and outlives the worlds, so leaving it set would force simple mode on
    // later tests in the same process.
    GameControl::SetRequestedMode(std::nullopt);
}

TEST_F(OptionsTest, HandEditedValuesOutsideTheirRangeAreClampedWithOneWarning) {
    TestWorld world;
    struct Case {
        const GameOptions::Option& option;
        int stored;
        int read;
    };
    // Covers both ends of a range: 250 and 101 come down to 100, -5 goes up to 0, and a
    // sensitivity of 0 rises to its lowest value, 25.
    for (const Case& c : {Case{GameOptions::kMasterVolume, 250, 100}, Case{GameOptions::kMasterVolume, -5, 0},
                          Case{GameOptions::kMouseSensitivity, 0, 25}, Case{GameOptions::kInvertY, 7, 1},
                          Case{GameOptions::kDeadZone, 90, 50}, Case{GameOptions::kQuality, -1, 0},
                          Case{GameOptions::kMusicVolume, 101, 100}, Case{GameOptions::kRenderScale, 20, 50}}) {
        // kMasterVolume comes up twice, so without clearing the log its second round would count
        // the first round's warning too.
        world.Log().Clear();
        sky::PreferenceStore::Default().SetInt(c.option.key, c.stored);
        EXPECT_EQ(GameOptions::Read(c.option), c.read) << c.option.key << " = " << c.stored;
        // The second read must give the clamped value again without another warning, which the
        // count below proves.
        EXPECT_EQ(GameOptions::Read(c.option), c.read);
        EXPECT_EQ(world.Log().Count(sky::LogLevel::Warning, c.option.key), 1) << "warned once";
    }
    // Options and game progress share one preference store, so the prefix is what keeps their keys
    // apart.
    for (const GameOptions::Option* option : GameOptions::kAll)
        EXPECT_TRUE(std::string_view(option->key).starts_with("Options.")) << "no clash with the progress keys";
}

TEST_F(OptionsTest, ThePauseDialogOpensTheOptionsAndTheCameraFollowsThem) {
    GameOptions::Write(GameOptions::kMouseSensitivity, 200);
    GameOptions::Write(GameOptions::kInvertY, 1);
    TestWorld world;
    Open(world, "MainPlayScene");
    const PlayerCamera& camera = *world->FindObjectOfType<PlayerCamera>();
    // A setting of 200 doubles a scene gain of 150: 150 * 200 / 100 = 300. Inverting changes the
    // sign of the vertical speed alone.
    EXPECT_FLOAT_EQ(camera.xSpeed, 300.0f) << "twice the scene's gain";
    EXPECT_FLOAT_EQ(camera.ySpeed, -300.0f) << "and the pitch turned round";

    world->Find("Dialogs/Paused")->SetActive(true);
    world.Step();
    Click(world, "Dialogs/Paused/Panel/Options");
    world.StepSeconds(0.5);
    EXPECT_TRUE(world->Find("Options/Panel")->ActiveInHierarchy());
    Click(world, "Options/Panel/Card/TabControls");
    // InvertY was stored as 1, so this click turns it off; the speed returns to +300 because the
    // sensitivity of 200 still applies.
    Click(world, "Options/Panel/Card/Controls/InvertY/Toggle");
    EXPECT_FLOAT_EQ(camera.ySpeed, 300.0f) << "a change applies while paused";
}

}  // namespace
}  // namespace skyline
