// Keyboard and game-pad focus, panel fades and scroll views, headless: what takes input and what is laid out.
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFade.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/InputDriver.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

using nlohmann::json;
using test::InputDriver;
using test::TestWorld;

// Records clicks in order: each one appends the button's name and a space. "A A Back " therefore
// means two clicks on A, then one on Back, and an empty string means no click at all.
class ClickLog : public Behaviour {
    SKY_COMPONENT(ClickLog, Behaviour)

public:
    // The operation name must match the one ButtonAt writes into its bindings.
    static void Describe(TypeBuilder<ClickLog>& t) { t.Operation("Clicked", &ClickLog::Clicked); }
    void Clicked(std::string name) { clicks += name + " "; }
    std::string clicks;
};

// A button at (x, y) canvas units from the top-left, 200 × 80, that logs its name when clicked.
json ButtonAt(const std::string& name, float x, float y, json extra = json::object()) {
    // The binding points at the object "Log", which Load adds to every scene.
    json button = {{"type", "Button"},
                   {"onClick", json::array({{{"target", "@Log#ClickLog"},
                                             {"operation", "Clicked"},
                                             {"argument", name}}})}};
    // Keys in extra are added to the Button component, not to the RectTransform. An extra
    // "onClick" would replace the logging binding.
    button.update(extra);
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"},
               {"anchorMin", {0, 0}},
               {"anchorMax", {0, 0}},
               {"pivot", {0, 0}},
               {"size", {200, 80}},
               {"offset", {x, y}}},
              button}}};
}

json CanvasOf(const std::string& name, int sortOrder, bool navigation, json children,
              json extraComponents = json::array()) {
    // The Canvas stays at index 0, ahead of any extra components; the text scale test relies on
    // that when it sets a key on the first component.
    json components = {{{"type", "Canvas"}, {"sortOrder", sortOrder}, {"navigation", navigation}}};
    for (auto& c : extraComponents) components.push_back(c);
    return {{"name", name}, {"components", components}, {"children", children}};
}

// Fixture for scenes made of canvases with logging buttons. A test calls Load first, then drives
// keys and pointers and reads the focus and the click log.
class UiNavigationTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are initialised, so the world starts from an
    // empty scene and the types are registered before Load names them in JSON.
    UiNavigationTest() {
        RegisterInputTypes(TypeRegistry::Instance());
        RegisterUiTypes(TypeRegistry::Instance());
        TypeRegistry::Instance().Register<ClickLog>();
    }

    void Load(json canvases) {
        // The log object goes in ahead of the canvases, whose buttons refer to it by name.
        json objects = {{{"name", "Log"}, {"components", {{{"type", "ClickLog"}}}}}};
        for (auto& c : canvases) objects.push_back(c);
        world.LoadSceneJson({{"objects", objects}});
        log = world->Find("Log")->GetComponent<ClickLog>();
        // One frame is run so that a layout exists before the test looks at it.
        world.Step();
    }
    // Runs two frames after the key press, so callers can read the focus and the clicks straight
    // away.
    void Tap(KeyCode key) {
        input.PressKey(key);
        world.Step(2);
    }
    // An empty string stands for no focus, which lets tests compare names without a null check.
    std::string Focused() {
        Button* button = ui.FocusedButton();
        return button ? button->GetGameObject().Name() : "";
    }

    // The world must be declared before input and ui, because both are initialised from its
    // systems and members are built in declaration order.
    TestWorld world{json::object()};
    InputDriver input{world->System<InputSystem>()};
    UiSystem& ui = world->System<UiSystem>();
    // Null until Load has built the scene.
    ClickLog* log = nullptr;
};

// A grid:  A(100,100)  B(400,100)
//          C(100,300)  D(400,300, not interactable)   Back(700,500, cancel)
TEST_F(UiNavigationTest, ArrowsMoveTheFocusToTheNearestButtonAheadAndReturnClicksIt) {
    Load({CanvasOf("Menu", 0, true,
                   {ButtonAt("A", 100, 100), ButtonAt("B", 400, 100), ButtonAt("C", 100, 300),
                    ButtonAt("D", 400, 300, {{"interactable", false}}),
                    ButtonAt("Back", 700, 500, {{"cancel", true}})})});
    EXPECT_EQ(Focused(), "") << "nothing is focused before a navigation key";
    Tap(KeyCode::Return);
    EXPECT_EQ(Focused(), "A") << "the first press only shows the focus";
    EXPECT_EQ(log->clicks, "");
    EXPECT_TRUE(ui.ShowsFocus());
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "B");
    // From B's centre (500,140), C's centre (200,340) is about 360 units away and that of Back
    // (800,540) is 500, so C wins once D is ruled out.
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "C") << "D below B takes no clicks: the nearest live button below wins";
    Tap(KeyCode::GamepadDpadUp);
    EXPECT_EQ(Focused(), "A");
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "A") << "nothing above: the focus stays";
    // Return and the south pad button both click the focused A, which gives two entries in the
    // log.
    Tap(KeyCode::Return);
    Tap(KeyCode::GamepadSouth);
    EXPECT_EQ(log->clicks, "A A ");
    Tap(KeyCode::Escape);
    EXPECT_EQ(log->clicks, "A A Back ") << "the cancel keys click the cancel button";
    // The click on Back left the focus on A: from there the first Tab reaches B and the second C.
    Tap(KeyCode::Tab);
    Tap(KeyCode::Tab);
    EXPECT_EQ(Focused(), "C") << "Tab walks the buttons in drawing order";
}

TEST_F(UiNavigationTest, TheTopmostNavigableCanvasOwnsTheFocusAndHiddenButtonsLoseIt) {
    // The HUD has the highest sort order but navigation off. The dialog, at 5, is thus the topmost
    // canvas that can hold the focus.
    Load({CanvasOf("Menu", 0, true, {ButtonAt("Play", 100, 100)}),
          CanvasOf("Dialog", 5, true, {ButtonAt("Yes", 100, 300), ButtonAt("No", 400, 300, {{"cancel", true}})}),
          CanvasOf("Hud", 9, false, {ButtonAt("Pause", 900, 20)})});
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Yes") << "the dialog on top, not the menu below or the HUD that does not navigate";
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "No");
    // Hiding the dialog takes its focused button away. After a frame nothing is focused, and the
    // next arrow key starts afresh on the menu.
    world->Find("Dialog")->SetActive(false);
    world.Step();
    EXPECT_EQ(Focused(), "");
    Tap(KeyCode::Escape);
    EXPECT_EQ(log->clicks, "") << "the menu has no cancel button";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Play");
    // The point lies inside Play, which spans 100 to 300 across and 100 to 180 down, so this touch
    // hides the focus and also clicks the button.
    input.PointerDown(1, {150, 140});
    world.Step();
    EXPECT_FALSE(ui.ShowsFocus()) << "a touch hands the screen back to pointers";
    input.PointerUp(1, {150, 140});
    world.Step();
    EXPECT_EQ(log->clicks, "Play ");
}

TEST_F(UiNavigationTest, EscapeClicksTheCancelButtonOfThePanelDrawnOnTop) {
    // Both buttons are cancel buttons of one canvas. KeysBack comes later among the children and
    // is drawn later, so it gets the key.
    Load({CanvasOf("Options", 0, true,
                   {ButtonAt("Back", 100, 100, {{"cancel", true}}), ButtonAt("KeysBack", 400, 300, {{"cancel", true}})})});
    Tap(KeyCode::Escape);
    EXPECT_EQ(log->clicks, "KeysBack ") << "a page opened over another closes first";
}

TEST_F(UiNavigationTest, APanelOpenedOverADialogTakesTheHotkeysOfTheDialogBelow) {
    // Escape is both the hotkey of Resume, at order 5, and a cancel key for Back, at order 8. The
    // HUD at 9 does not navigate, so it neither blocks the others nor is blocked.
    Load({CanvasOf("Pause", 5, true, {ButtonAt("Resume", 100, 100, {{"hotkey", "Escape"}})}),
          CanvasOf("Options", 8, true, {ButtonAt("Back", 100, 300, {{"cancel", true}})}),
          CanvasOf("Hud", 9, false, {ButtonAt("Map", 900, 20, {{"hotkey", "M"}})})});
    Tap(KeyCode::Escape);
    EXPECT_EQ(log->clicks, "Back ") << "Escape closes the options only, not the pause dialog below";
    Tap(KeyCode::M);
    EXPECT_EQ(log->clicks, "Back Map ") << "a canvas above the panel keeps its hotkeys";
    world->Find("Options")->SetActive(false);
    world.Step();
    Tap(KeyCode::Escape);
    EXPECT_EQ(log->clicks, "Back Map Resume ") << "with the options closed the dialog's hotkey works again";
}

TEST_F(UiNavigationTest, AnInputButtonClicksThroughItsBindingsAsTheyStandNow) {
    // The capture has to exist before Load, since the wrong input name is reported by the time
    // Load returns.
    test::LogCapture errors;
    Load({CanvasOf("Hud", 0, false,
                   {ButtonAt("Pause", 100, 100, {{"inputButton", "Pause"}}),
                    ButtonAt("Typo", 400, 100, {{"inputButton", "Paws"}, {"hotkey", "P"}})})});
    EXPECT_TRUE(errors.Contains("Hud/Typo#Button: inputButton \"Paws\" is no button of the \"input\" settings"));
    // Both keys are bound to Pause at the start, so each gives one click.
    Tap(KeyCode::Escape);
    Tap(KeyCode::GamepadStart);
    EXPECT_EQ(log->clicks, "Pause Pause ");
    Tap(KeyCode::P);
    EXPECT_EQ(log->clicks, "Pause Pause Typo ") << "a button whose input name is wrong keeps its hotkey";

    // A player's rebinding of the control moves the button with it.
    world->System<InputSystem>().SetButtonKeys("Pause", {KeyCode::Escape, KeyCode::GamepadLeftShoulder});
    // The new key list replaces the old one instead of adding to it: Start drops out and the left
    // shoulder comes in.
    world.Step();
    Tap(KeyCode::GamepadStart);
    EXPECT_EQ(log->clicks, "Pause Pause Typo ") << "Start is no longer the pause";
    Tap(KeyCode::GamepadLeftShoulder);
    EXPECT_EQ(log->clicks, "Pause Pause Typo Pause ");
}

TEST_F(UiNavigationTest, ThePlayersTextSizeReachesOnlyCanvasesThatScaleTheirText) {
    json dialog = CanvasOf("Dialog", 5, true, {ButtonAt("Ok", 100, 100)});
    // CanvasOf has no parameter for this key, so it is set on the finished JSON, where component 0
    // is the Canvas.
    dialog["components"][0]["scalableText"] = true;
    Load({CanvasOf("Hud", 0, false, {ButtonAt("Map", 100, 100)}), dialog});
    ui.SetTextScale(1.3f);
    world.Step();
    // The entries are the buttons, not the canvases: Ok under the scalable dialog gets 1.3 and Map
    // under the HUD stays at 1.0.
    for (const UiSystem::Entry& entry : ui.Entries())
        EXPECT_FLOAT_EQ(entry.textScale, entry.object->Name() == "Ok" ? 1.3f : 1.0f) << entry.object->Name();
    // The setter clamps at once: 5.0 reads back as 2.0 with no frame in between.
    ui.SetTextScale(5.0f);
    EXPECT_FLOAT_EQ(ui.TextScale(), 2.0f) << "kept where every screen still fits";
}

TEST_F(UiNavigationTest, APanelFadesOnTheUnscaledClockAndTakesNoInputWhileItFadesOut) {
    json panel = CanvasOf("Panel", 0, true, {ButtonAt("Ok", 100, 100)},
                          {{{"type", "PanelFade"}, {"duration", 0.5}}});
    Load({panel});
    world->SetTimeScale(0.0f);  // a paused game: dialogs still fade
    PanelFade& fade = *world->Find("Panel")->GetComponent<PanelFade>();
    // Load ran one frame, about 1/60 s of a 0.5 s fade, so the panel has barely begun to show.
    EXPECT_LT(fade.Alpha(), 0.1f);
    world.Step(15);  // a quarter of a second of real time; game time stands still
    // One frame is about 0.033 of the fade. The tolerance of 0.06 leaves room for the frame that
    // Load already ran.
    EXPECT_NEAR(fade.Alpha(), 0.5f, 0.06f);
    // 15 + 18 frames make 0.55 s, past the 0.5 s duration, so the fade has ended and alpha rests
    // at exactly 1.
    world.Step(18);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui.Entries().back().alpha, 1.0f) << "children draw at the panel's opacity";

    fade.FadeOut();
    // The entries are rebuilt by the layout, so a frame must pass before they show that the panel
    // no longer takes input.
    world.Step();
    EXPECT_FALSE(ui.Entries().back().interactive);
    input.PointerDown(1, {150, 140});
    world.Step();
    input.PointerUp(1, {150, 140});
    world.Step();
    EXPECT_EQ(log->clicks, "") << "a fading panel takes no clicks";
    // With the three frames above this makes 39, or 0.65 s, which is longer than the fade.
    world.Step(36);
    EXPECT_FALSE(world->Find("Panel")->ActiveSelf()) << "the panel is put away at the end of its fade";
    // FadeIn works on the inactive panel: it activates the object and starts again from a low
    // alpha, without waiting for a frame.
    fade.FadeIn();
    EXPECT_TRUE(world->Find("Panel")->ActiveSelf());
    EXPECT_LT(fade.Alpha(), 0.1f);
}

// A viewport of 300 canvas units at y = 100 holding a 1000-unit list with buttons at 50 and 800.
TEST_F(UiNavigationTest, AScrollViewClipsScrollsByWheelAndDragAndFollowsTheFocus) {
    // The list is 1000 units high. Far ends at 800 + 80 = 880, so the view must scroll at least
    // 880 - 300 = 580 units to show all of it.
    json content = {{"name", "Content"},
                    {"components",
                     {{{"type", "RectTransform"},
                       {"anchorMin", {0, 0}},
                       {"anchorMax", {1, 0}},
                       {"pivot", {0, 0}},
                       {"size", {0, 1000}}}}},
                    {"children", {ButtonAt("Top", 0, 50), ButtonAt("Far", 0, 800)}}};
    json view = {{"name", "View"},
                 {"components",
                  {{{"type", "RectTransform"},
                    {"anchorMin", {0, 0}},
                    {"anchorMax", {0, 0}},
                    {"pivot", {0, 0}},
                    {"size", {400, 300}},
                    {"offset", {100, 100}}},
                   {{"type", "ScrollView"}, {"wheelStep", 100}}}},
                 {"children", {content}}};
    Load({CanvasOf("Screen", 0, true, {view})});
    ScrollView& scroll = *world->Find("Screen/View")->GetComponent<ScrollView>();
    // The scroll range is the content height less the viewport height: 1000 - 300 = 700.
    EXPECT_FLOAT_EQ(scroll.MaxScroll(), 700.0f);
    // This is the middle of Far's height as it lies unscrolled, well below the viewport's lower
    // edge at 400.
    EXPECT_EQ(ui.HitTest({150, 100 + 800 + 40}), nullptr) << "outside the viewport: clipped";

    // The script first puts the pointer at (200, 200), inside the viewport, and turns the wheel
    // one frame later. Three steps of wheelStep 100 make 300 units.
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(json::parse(R"({"version": 1, "events": [
        {"frame": 0, "pointer": 0, "action": "move", "position": [200, 200]},
        {"frame": 1, "wheel": -3}]})"),
                                   "wheel", script, error))
        << error;
    world->System<InputSystem>().PlayScript(std::move(script));
    world.Step(3);
    EXPECT_FLOAT_EQ(scroll.Scroll(), 300.0f) << "three steps towards the player scroll down";

    // The drag starts at x = 450, inside the view but right of the buttons, which end at 300. It
    // adds its 50 units to the 300 scrolled by the wheel.
    input.PointerDown(1, {450, 300});
    world.Step();
    input.PointerMove(1, {450, 250});
    world.Step();
    input.PointerUp(1, {450, 250});
    world.Step();
    EXPECT_FLOAT_EQ(scroll.Scroll(), 350.0f) << "dragging up by 50 pixels scrolls 50 units";
    // SetScroll clamps to the range 0 to MaxScroll, so 5000 becomes 700.
    scroll.SetScroll(5000.0f);
    EXPECT_FLOAT_EQ(scroll.Scroll(), 700.0f);
    scroll.SetScroll(0.0f);
    // Back at the top, a frame lays the list out again before the keys pick a button.
    world.Step();

    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Top");
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Far") << "a button below the viewport can take the focus";
    // The focus change scrolls the view; this extra frame makes sure the rectangle read below
    // comes from a layout after the scroll.
    world.Step();
    const ScreenRect far = world->Find("Screen/View/Content/Far")->GetComponent<RectTransform>()->ScreenRectangle();
    // The viewport covers y from 100 to 400, and Far must lie inside it as a whole; the 0.01
    // allows for float rounding.
    EXPECT_GE(far.y, 100.0f);
    EXPECT_LE(far.y + far.height, 400.0f + 0.01f) << "and the view scrolls to show it";
}

}  // namespace
}  // namespace sky
