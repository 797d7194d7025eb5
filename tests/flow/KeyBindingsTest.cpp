// Rebinding a control's key on the options' controls page, headless: the key is taken at the next press,
// refused when another control has it, kept across scenes in the store, and drives the hero in play.
#include <gtest/gtest.h>

#include "flow/KeyBindings.h"
#include "flow/OptionsMenu.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::KeyCode;

// Drives the real menu and play scenes through buttons and key presses, with a store of its own
// for each test. The store lives outside the world, so a test can write a binding first and open a
// scene afterwards.
class KeyBindingsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world already exists when the store is
    // installed. Scenes are opened later, from the tests, and find this store in place.
    KeyBindingsTest() { sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>()); }
    ~KeyBindingsTest() override { sky::PreferenceStore::InstallDefault(nullptr); }

    void Open(const char* scene) {
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadSceneNow(scene, error)) << error;
        world.Step();
    }
    // Works the button directly, without a pointer, so its place on the screen does not matter.
    // The path must name an object that has a Button.
    void Click(const std::string& path) {
        sky::Button* button = world->Find(path)->GetComponent<sky::Button>();
        button->Press();
        button->Lift(true);
        world.Step();
    }
    void Tap(KeyCode key) {
        input.PressKey(key, 2);
        world.Step(3);
    }
    // The text comes back with its size markup, so the expected strings have to include it.
    std::string Shown(const std::string& path) {
        return world->Find("Options/ControlsPanel/Card/" + path)->GetComponent<sky::Text>()->GetText();
    }
    // Reads 0 when no rebinding is stored, which is also what a reset has to leave behind.
    int StoredJump() { return sky::PreferenceStore::Default().GetInt(KeyBindings::OptionKey("Jump")); }

    sky::test::TestWorld world;
    // Built from the world's input system, so it has to be declared after the world.
    sky::test::InputDriver input{world->System<sky::InputSystem>()};
};

TEST_F(KeyBindingsTest, ThePageTakesTheNextKeyRefusesOnesInUseAndResets) {
    Open("MainMenu_664");
    Click("Menu/MainMenuPanel/Options");
    Click("Options/Panel/Card/TabControls");
    Click("Options/Panel/Card/Controls/Keys/Toggle");
    EXPECT_EQ(Shown("Jump/Value"), "<size=26>Space</size>");

    Click("Options/ControlsPanel/Card/Jump/Change");
    // The dots show that the page is waiting; the next key goes to the binding.
    EXPECT_EQ(Shown("Jump/Value"), "<size=26>...</size>");
    Tap(KeyCode::J);
    EXPECT_EQ(Shown("Jump/Value"), "<size=26>J</size>");
    EXPECT_EQ(StoredJump(), static_cast<int>(KeyCode::J));
    const sky::InputBindings& bindings = world->System<sky::InputSystem>().Bindings();
    EXPECT_EQ(KeyBindings::UserOf(bindings, KeyCode::Space, ""), "") << "Space is free now";
    EXPECT_EQ(KeyBindings::UserOf(bindings, KeyCode::GamepadSouth, ""), "Jump") << "the pad button stays";

    struct Case {
        KeyCode key;
        const char* message;
    };
    // Change is clicked again in each round, since any answer ends the wait. Escape is the key of
    // Pause, yet it is answered with "Unchanged." and not as taken, so it serves as the way out.
    // Jump must still be on J, on the page and in the store, after all three.
    for (const Case& c : {Case{KeyCode::E, "E is taken by Kick: not changed."},
                          Case{KeyCode::W, "W is taken by Vertical: not changed."},
                          Case{KeyCode::Escape, "Unchanged."}}) {
        Click("Options/ControlsPanel/Card/Jump/Change");
        Tap(c.key);
        EXPECT_EQ(Shown("Message"), std::string("<size=22>") + c.message + "</size>");
        EXPECT_EQ(Shown("Jump/Value"), "<size=26>J</size>");
        EXPECT_EQ(StoredJump(), static_cast<int>(KeyCode::J));
    }

    // A pad button replaces the pad buttons only; keys the UI would use (Tab moves the focus, B goes back)
    // are the page's while it waits.
    EXPECT_EQ(Shown("Jump/Pad"), "<size=26>A</size>");
    Click("Options/ControlsPanel/Card/Jump/Change");
    Tap(KeyCode::GamepadEast);
    EXPECT_EQ(Shown("Message"), "<size=22>B is taken by Roll: not changed.</size>");
    EXPECT_TRUE(world->Find("Options/ControlsPanel")->ActiveSelf()) << "B did not close the page";
    Click("Options/ControlsPanel/Card/Jump/Change");
    // The left shoulder button is free, so it is taken. Keys and pad buttons are kept apart: the
    // label of the pad changes to LB while the key stays J.
    Tap(KeyCode::GamepadLeftShoulder);
    EXPECT_EQ(Shown("Jump/Pad"), "<size=26>LB</size>");
    EXPECT_EQ(Shown("Jump/Value"), "<size=26>J</size>") << "the key stays";
    Click("Options/ControlsPanel/Card/Crouch/Change");
    // Tab must end up as the key for Crouch, and the UI must have its keys back once the wait is
    // over.
    Tap(KeyCode::Tab);
    EXPECT_EQ(Shown("Crouch/Value"), "<size=26>Tab</size>");
    EXPECT_EQ(world->System<sky::UiSystem>().FocusedButton(), nullptr) << "Tab did not move the focus";
    EXPECT_FALSE(world->System<sky::UiSystem>().KeysCaptured());

    // The pause is a control like the others.
    EXPECT_EQ(Shown("Pause/Value"), "<size=26>Escape</size>");
    EXPECT_EQ(Shown("Pause/Pad"), "<size=26>Start</size>");
    Click("Options/ControlsPanel/Card/Pause/Change");
    Tap(KeyCode::P);
    EXPECT_EQ(Shown("Pause/Value"), "<size=26>P</size>");
    EXPECT_EQ(Shown("Pause/Pad"), "<size=26>Start</size>");
    Click("Options/ControlsPanel/Card/Pause/Change");
    // J was given to Jump earlier in this test, so the refusal has to look at the bindings in
    // force now and not at the defaults.
    Tap(KeyCode::J);
    EXPECT_EQ(Shown("Message"), "<size=22>J is taken by Jump: not changed.</size>");

    Click("Options/ControlsPanel/Card/Reset");
    EXPECT_EQ(Shown("Pause/Value"), "<size=26>Escape</size>");
    EXPECT_EQ(Shown("Jump/Value"), "<size=26>Space</size>");
    EXPECT_EQ(Shown("Jump/Pad"), "<size=26>A</size>");
    // The reset has to clear the stored codes for the key and the pad button too; otherwise the
    // old choice would still be in the store for the next scene.
    EXPECT_EQ(StoredJump(), 0);
    EXPECT_EQ(sky::PreferenceStore::Default().GetInt(KeyBindings::OptionKey("Jump", KeyBindings::Kind::Pad)), 0);
}

TEST_F(KeyBindingsTest, AStoredRebindingDrivesTheHeroInPlay) {
    // Stored before the scene opens, because play has no controls page here to make the change:
    // the scene has to take the bindings from the store.
    sky::PreferenceStore::Default().SetInt(KeyBindings::OptionKey("Jump"), static_cast<int>(KeyCode::J));
    sky::PreferenceStore::Default().SetInt(KeyBindings::OptionKey("Jump", KeyBindings::Kind::Pad),
                                           static_cast<int>(KeyCode::GamepadLeftShoulder));
    Open("MainPlayScene");
    world.StepSeconds(1.0);
    sky::GameObject& hero = *world->Find("Hero");
    // Returns how far the hero rises above where it stood when the key went down. The peak over 40
    // frames is kept, since the hero may be on the way down again by the last one.
    const auto heightAfter = [&](KeyCode key) {
        const float start = hero.GetTransform().Position().y;
        input.PressKey(key, 3);
        float highest = start;
        for (int frame = 0; frame < 40; ++frame) {
            world.Step();
            highest = std::max(highest, hero.GetTransform().Position().y);
        }
        // The next call takes its start height from where the hero is then, so a hero still in the
        // air would spoil the measure.
        world.StepSeconds(1.5);  // lands again
        return highest - start;
    };
    // The limits leave a gap between 0.2 and 0.5, so small movements on the ground do not count as
    // a jump and a real one is clearly told apart.
    EXPECT_LT(heightAfter(KeyCode::Space), 0.2f) << "the old key does nothing";
    EXPECT_GT(heightAfter(KeyCode::J), 0.5f) << "the new key jumps";
    EXPECT_LT(heightAfter(KeyCode::GamepadSouth), 0.2f) << "the old pad button does nothing";
    EXPECT_GT(heightAfter(KeyCode::GamepadLeftShoulder), 0.5f) << "the new pad button jumps";
}

TEST_F(KeyBindingsTest, AStoredCodeThatIsNoKeyboardKeyIsDroppedWithAWarning) {
    sky::PreferenceStore::Default().SetInt(KeyBindings::OptionKey("Jump"), 99999);
    Open("MainMenu_664");
    // One warning is expected, with the option and the bad code in it. The stored value is then
    // back at 0 and Jump falls back to Space, so a broken entry does not leave the control without
    // a key.
    EXPECT_EQ(world.Log().Count(sky::LogLevel::Warning, "Options.Key.Jump = 99999"), 1);
    EXPECT_EQ(StoredJump(), 0);
    EXPECT_EQ(KeyBindings::KeyOf(world->System<sky::InputSystem>().Bindings(), "Jump"), KeyCode::Space);
}

}  // namespace
}  // namespace skyline
