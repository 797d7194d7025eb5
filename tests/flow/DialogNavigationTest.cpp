// The play scene's dialogs answer the keyboard and the game pad as well as the pointer: a dialog opens with
// the focus on its first button, the arrows or the d-pad move it, Return or the pad's south button confirms,
// and Escape or the pad's east button goes back (out of the pause, away from the failure or the rate prompt,
// to the menu from the success dialog). Escape or the pad's Start in play pauses, and either closes the pause.
#include <memory>

#include <gtest/gtest.h>

#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "flow/KeyBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::GlobalScripts;
namespace Keys = skyline::PreferenceKeys;

class DialogNavigationTest : public testing::Test {
protected:
    void SetUp() override { StartLevelZero(); }
    /// A fresh process's first level, flown to its end and in play (no tour, no rate prompt unless asked).
    void StartLevelZero() {
        PreferenceStore::InstallDefault(std::make_unique<PreferenceStore>());
        PreferenceStore::Default().SetInt(Keys::CurrentMission, 0);
        PreferenceStore::Default().SetInt(Keys::Rated, 1);
        GlobalScripts::CurrLevelIndex = 0;
        input.reset();
        world = std::make_unique<TestWorld>();
        input = std::make_unique<InputDriver>((*world)->System<InputSystem>());
        world->LoadScene("content/scenes/MainPlayScene.scene.json");
        world->Step(1);
        for (int i = 0; i < 60 && !Shown("PlayUI/PlayButton"); ++i)
            world->StepSeconds(0.5);
        ASSERT_TRUE(Shown("PlayUI/PlayButton"));
        skyline::GameManager::instance->StartGame();
        world->Step(2);
    }
    void TearDown() override {
        PreferenceStore::InstallDefault(nullptr);
        GlobalScripts::CurrLevelIndex = 0;
    }

    bool Shown(const char* path) {
        GameObject* object = (*world)->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveInHierarchy();
    }
    /// A key tapped as a player taps it: down for two frames, then up, then a frame for what it started.
    void Tap(KeyCode key) {
        input->PressKey(key, 2);
        world->Step(4);
    }
    std::string Focused() {
        Button* button = (*world)->System<UiSystem>().FocusedButton();
        return button ? button->GetGameObject().Path() : "";
    }
    float TimeScale() { return (*world)->GetTime().timeScale; }

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<InputDriver> input;
};

TEST_F(DialogNavigationTest, EscapeOrThePadsStartPausesAndGoesBackIntoPlay) {
    struct Case {
        KeyCode pause, back;
    };
    for (const Case c : {Case{KeyCode::Escape, KeyCode::Escape}, Case{KeyCode::Escape, KeyCode::GamepadEast},
                         Case{KeyCode::GamepadStart, KeyCode::GamepadStart},
                         Case{KeyCode::GamepadStart, KeyCode::Escape}}) {
        SCOPED_TRACE(std::string(KeyCodeName(c.pause)) + " then " + std::string(KeyCodeName(c.back)));
        Tap(c.pause);
        ASSERT_TRUE(Shown("Dialogs/Paused"));
        EXPECT_EQ(TimeScale(), 0.0f);
        EXPECT_EQ(Focused(), "Dialogs/Paused/Panel/Resume") << "the focus waits on the first button";
        Tap(c.back);
        EXPECT_FALSE(Shown("Dialogs/Paused"));
        EXPECT_TRUE(Shown("PlayUI/PauseBtn"));
        EXPECT_EQ(TimeScale(), 1.0f);
    }
}

TEST_F(DialogNavigationTest, StartStaysThePauseWhateverThePlayerRebinds) {
    InputSystem& keys = (*world)->System<InputSystem>();
    skyline::KeyBindings bindings;
    EXPECT_EQ(bindings.Rebind(keys, "Jump", KeyCode::GamepadStart), "Pause") << "refused, naming the pause";
    EXPECT_EQ(skyline::KeyBindings::UserOf(keys.Bindings(), KeyCode::GamepadStart, ""), "Pause");
    // A pad button of the player's own choice for a control leaves the pause where it is.
    EXPECT_EQ(bindings.Rebind(keys, "Jump", KeyCode::GamepadLeftShoulder), "");
    world->Step(1);
    Tap(KeyCode::GamepadStart);
    EXPECT_TRUE(Shown("Dialogs/Paused"));
    Tap(KeyCode::GamepadStart);
    EXPECT_FALSE(Shown("Dialogs/Paused"));
}

TEST_F(DialogNavigationTest, APauseKeyOfThePlayersOwnPausesAndResumesAndEscapeOnlyGoesBack) {
    skyline::KeyBindings bindings;
    ASSERT_EQ(bindings.Rebind((*world)->System<InputSystem>(), "Pause", KeyCode::P), "");
    world->Step(1);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Shown("Dialogs/Paused")) << "Escape no longer pauses";
    EXPECT_EQ(TimeScale(), 1.0f);
    Tap(KeyCode::P);
    ASSERT_TRUE(Shown("Dialogs/Paused"));
    EXPECT_EQ(TimeScale(), 0.0f);
    Tap(KeyCode::P);
    EXPECT_FALSE(Shown("Dialogs/Paused")) << "the same key resumes";
    Tap(KeyCode::P);
    ASSERT_TRUE(Shown("Dialogs/Paused"));
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Shown("Dialogs/Paused")) << "Escape still goes back";
    Tap(KeyCode::GamepadStart);
    EXPECT_TRUE(Shown("Dialogs/Paused")) << "the pad's Start stays the pause";
}

TEST_F(DialogNavigationTest, TheFocusMovesBetweenTheButtonsAndConfirmsWhereItRests) {
    Tap(KeyCode::Escape);
    ASSERT_TRUE(Shown("Dialogs/Paused"));
    Tap(KeyCode::GamepadDpadRight);
    const std::string moved = Focused();
    EXPECT_NE(moved, "Dialogs/Paused/Panel/Resume");
    EXPECT_NE(moved, "");
    Tap(KeyCode::GamepadDpadLeft);
    EXPECT_EQ(Focused(), "Dialogs/Paused/Panel/Resume");
    Tap(KeyCode::GamepadSouth);
    EXPECT_FALSE(Shown("Dialogs/Paused")) << "south confirms Resume";
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(DialogNavigationTest, EachDialogConfirmsItsFirstButtonAndGoesBackByItsCancel) {
    enum class Then { Reload, Menu };
    struct Case {
        const char* name;
        void (*open)();
        const char* focus;  // where the focus starts
        KeyCode key;        // what the player presses
        Then then;
    };
    const Case cases[] = {
        {"failure, confirm", [] { skyline::GameManager::instance->OnFail(); }, "Dialogs/Failed/Panel/Restart",
         KeyCode::Return, Then::Reload},
        {"failure, back", [] { skyline::GameManager::instance->OnFail(); }, "Dialogs/Failed/Panel/Restart",
         KeyCode::GamepadEast, Then::Menu},
        {"time up, confirm", [] { skyline::GameDialogs::instance->Dia_TimesUp(); },
         "Dialogs/Failed/Panel/Restart", KeyCode::GamepadSouth, Then::Reload},
        {"success, back", [] { skyline::GameManager::instance->OnSuccess(); }, "Dialogs/Success/Panel/Next",
         KeyCode::Escape, Then::Menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevelZero();
        c.open();
        world->Step(1);
        EXPECT_EQ(Focused(), c.focus);
        Tap(c.key);
        // The level is read again in the background: let it land, whenever the machine has read it.
        (*world)->Scenes().WaitForBackgroundRead();
        world->Step(2);
        if (c.then == Then::Reload) {
            EXPECT_EQ((*world)->Scenes().ActiveSceneName(), "MainPlayScene");
            EXPECT_FALSE(Shown("Dialogs/Failed")) << "a fresh copy of the level";
        } else {
            EXPECT_EQ((*world)->Scenes().ActiveSceneName(), "MainMenu_664");
        }
    }
}

TEST_F(DialogNavigationTest, TheSuccessDialogGoesOnToTheNextLevelFromThePad) {
    skyline::GameManager::instance->OnSuccess();
    world->Step(1);
    ASSERT_TRUE(Shown("Dialogs/Success"));
    Tap(KeyCode::GamepadSouth);
    EXPECT_FALSE(Shown("Dialogs/Success"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    EXPECT_TRUE(Shown("Levels/Level01/Intro")) << "the next level's intro flies";
}

TEST_F(DialogNavigationTest, TheRatePromptIsPutOffByGoingBack) {
    PreferenceStore::Default().SetInt(Keys::Rated, 0);
    skyline::GameManager::instance->OnSuccessRate();
    world->Step(1);
    ASSERT_TRUE(Shown("Dialogs/Rate"));
    EXPECT_EQ(Focused(), "Dialogs/Rate/Panel/RateNow");
    const int before = PreferenceStore::Default().GetInt(Keys::Total_Currency);
    Tap(KeyCode::GamepadEast);
    EXPECT_FALSE(Shown("Dialogs/Rate"));
    EXPECT_EQ(PreferenceStore::Default().GetInt(Keys::RateSeen), 1);
    EXPECT_EQ(PreferenceStore::Default().GetInt(Keys::Total_Currency), before + 1000);
    EXPECT_TRUE(Shown("Dialogs/Success"));
}

}  // namespace
}  // namespace sky::test
