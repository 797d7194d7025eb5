/*
 * Drives the UI system through small scenes and checks layout, hit testing, click bindings,
 * drawing order and on-screen buttons. Input goes in through an InputDriver and is handled by the
 * next world step, which also lays out the canvases and rebuilds the entries. Tests therefore step
 * after a change before they read entries or hit tests; loading a scene is the exception, as it
 * empties the entries at once. Clicks arrive at a counter component through the bindings in the
 * scene JSON, so the tests read totals instead of watching buttons.
 */
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/input/OnScreenButton.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"
#include "support/InputDriver.h"

namespace sky {
namespace {

using test::InputDriver;
using test::TestWorld;

// The receiving end of button bindings.
class ClickCounter : public Behaviour {
    SKY_COMPONENT(ClickCounter, Behaviour)

public:
    static void Describe(TypeBuilder<ClickCounter>& t) {
        // Scene JSON calls these operations by name. Add takes the binding's "argument" as its
        // amount, and Ping is bound without one.
        t.Operation("Add", &ClickCounter::Add);
        t.Operation("Ping", &ClickCounter::Ping);
    }
    void Add(int amount) { total += amount; }
    void Ping() { ++pings; }
    int total = 0;
    int pings = 0;
};

// Fixture that holds the world, its input and UI systems, and pointers to the parts of the
// two-button scene.
class UiSystemTest : public ::testing::Test {
protected:
    // Registration happens after the empty world is built and before any test loads a scene that
    // uses these types.
    UiSystemTest() {
        RegisterInputTypes(TypeRegistry::Instance());
        RegisterUiTypes(TypeRegistry::Instance());
        TypeRegistry::Instance().Register<ClickCounter>();
    }

    // A 1280 × 720 screen, a canvas of the same reference size, and two overlapping buttons:
    // "Back" at (100, 100, 200, 100) and "Front" over its right half at (200, 100, 200, 100).
    void LoadButtons() {
        // Back adds 5 and Front adds 1, so the total tells which button was clicked. Front has no
        // Image and still takes presses, and as the later child it lies on top.
        world.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
            {"name": "Counter", "components": [{"type": "ClickCounter"}]},
            {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
                {"name": "Back", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "size": [200, 100], "offset": [100, 100]},
                    {"type": "Image", "color": [1, 0, 0, 1]},
                    {"type": "Button",
                     "onClick": [{"target": "@Counter#ClickCounter", "operation": "Add", "argument": 5}]}]},
                {"name": "Front", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                     "size": [200, 100], "offset": [200, 100]},
                    {"type": "Button", "hotkey": "G",
                     "onClick": [{"target": "@Counter#ClickCounter", "operation": "Add", "argument": 1}],
                     "onPointerDown": [{"target": "@Counter#ClickCounter", "operation": "Ping"}]}]}
            ]}
        ]})"));
        // These pointers belong to the scene just loaded and must not be used once another one
        // replaces it.
        counter = world->Find("Counter")->GetComponent<ClickCounter>();
        front = world->Find("Canvas/Front")->GetComponent<Button>();
        back = world->Find("Canvas/Back")->GetComponent<Button>();
        // The first frame produces the layout that hit tests and clicks depend on.
        world.Step();
    }

    // Press and release fall in separate frames, so the system sees the pointer held down before
    // it lifts.
    void Click(Point2 at) {
        drive.PointerDown(1, at);
        world.Step();
        drive.PointerUp(1, at);
        world.Step();
    }

    // Declared first because the references and the driver below are initialised from it, in
    // declaration order.
    TestWorld world{nlohmann::json::object()};
    InputSystem& input = world->System<InputSystem>();
    InputDriver drive{input};
    UiSystem& ui = world->System<UiSystem>();
    ClickCounter* counter = nullptr;
    Button* front = nullptr;
    Button* back = nullptr;
};

TEST_F(UiSystemTest, AClickRunsTheBoundOperationOfTheTopmostButtonOnly) {
    LoadButtons();
    Click({150, 150});  // only Back
    EXPECT_EQ(counter->total, 5);
    // Back spans x from 100 to 300 and Front from 200 to 400, so 250 is in both. The total goes
    // from 5 to 6; had both been clicked, it would be 11.
    Click({250, 150});  // both: Front is on top
    EXPECT_EQ(counter->total, 6);
    EXPECT_EQ(counter->pings, 1);
    Click({50, 50});  // nothing there
    EXPECT_EQ(counter->total, 6);
    // The press still runs onPointerDown, so pings rises to 2 while the total stays the same:
    // onClick needs the release on the button as well.
    drive.PointerDown(1, {250, 150});  // a press that lifts outside is no click
    world.Step();
    drive.PointerUp(1, {700, 500});
    world.Step();
    EXPECT_EQ(counter->total, 6);
    EXPECT_EQ(counter->pings, 2);
    // The hotkey runs Front's onClick, adding 1 without any pointer.
    drive.PressKey(KeyCode::G);
    world.Step(2);
    EXPECT_EQ(counter->total, 7) << "the hotkey clicks";
}

TEST_F(UiSystemTest, HiddenOrNonInteractableButtonsTakeNoClick) {
    LoadButtons();
    // A disabled button stays in hit testing and blocks Back beneath it, and its hotkey is dead
    // too.
    front->SetInteractable(false);
    Click({250, 150});
    EXPECT_EQ(counter->total, 0) << "the disabled button on top swallows the press";
    drive.PressKey(KeyCode::G);
    world.Step(2);
    EXPECT_EQ(counter->total, 0);
    front->SetInteractable(true);
    // Front is made interactable again first, so that hiding it is the sole reason it gets no
    // press. Back now takes the click and adds 5.
    front->GetGameObject().SetActive(false);
    Click({250, 150});
    EXPECT_EQ(counter->total, 5) << "hidden, it no longer covers the button below";
    drive.PressKey(KeyCode::G);
    world.Step(2);
    EXPECT_EQ(counter->total, 5);
    // Disabling the Canvas component alone, with its object still active, is enough to cut off the
    // buttons below it.
    world->Find("Canvas")->GetComponent<Canvas>()->SetEnabled(false);
    Click({150, 150});
    EXPECT_EQ(counter->total, 5);
}

TEST_F(UiSystemTest, ALoadedSceneLeavesNothingOfTheOldOnScreenUntilItsFirstLayout) {
    LoadButtons();
    ASSERT_FALSE(ui.Entries().empty());
    // No frame is stepped after the load: the entries have to be empty before the new scene has
    // its first layout.
    world.LoadSceneJson({{"objects", nlohmann::json::array()}});
    EXPECT_TRUE(ui.Entries().empty()) << "the old scene's buttons are gone with it";
    EXPECT_EQ(ui.HitTest({250, 150}), nullptr);
}

TEST_F(UiSystemTest, AnEntryShowsItsObjectGoneWhenItWasRemovedAfterTheLayout) {
    // Objects removed at the end of a frame go after that frame's layout: a reader between frames (the
    // autoplay pilot) must see that the entry's object is gone instead of following a freed pointer.
    LoadButtons();
    world.Step();
    GameObject& removed = front->GetGameObject();
    // Starting from the size marks "not found", so the assertion after the loop fails if Front has
    // no entry.
    size_t index = ui.Entries().size();
    for (size_t i = 0; i < ui.Entries().size(); ++i) {
        if (ui.Entries()[i].object == &removed)
            index = i;
    }
    ASSERT_LT(index, ui.Entries().size());
    EXPECT_TRUE(ui.Entries()[index].live);
    // Destroy does not take effect on the spot; the object goes at the end of the next frame.
    world->Destroy(removed);
    world.Step();  // removed at the end of this frame, after its layout
    // The entry list is still the one laid out before the removal. Here live is the one thing to
    // read, since the entry's object is gone.
    ASSERT_LT(index, ui.Entries().size());
    EXPECT_FALSE(ui.Entries()[index].live) << "the entry still names the removed button";
    world.Step();
    for (const UiSystem::Entry& entry : ui.Entries())
        EXPECT_TRUE(entry.live) << "the next layout has only living objects";
}

TEST_F(UiSystemTest, LayoutFollowsTheCanvasScale) {
    LoadButtons();
    // Twice the reference resolution gives a scale of 2, so Back's x goes from 100 to 200 and its
    // width from 200 to 400. The point (250, 250) is then inside Back and left of Front, which
    // begins at x = 400.
    input.SetScreenSize({2560, 1440});
    world.Step();
    const ScreenRect rect = back->GetComponent<RectTransform>()->ScreenRectangle();
    EXPECT_FLOAT_EQ(rect.x, 200);
    EXPECT_FLOAT_EQ(rect.width, 400);
    EXPECT_EQ(ui.HitTest({250, 250}), &back->GetGameObject());
}

TEST_F(UiSystemTest, CanvasesDrawBySortOrderAndEqualOrdersKeepSceneOrder) {
    nlohmann::json objects = nlohmann::json::array();
    // The first element is spelled out as a pair so that the braced ones after it take the same
    // type. Sorted, the orders run D -1, B 0, E 0, A 5, C 5, with equal ones kept as listed.
    for (const auto& [name, order] : {std::pair{"A", 5}, {"B", 0}, {"C", 5}, {"D", -1}, {"E", 0}}) {
        objects.push_back({{"name", name},
                           {"components", {{{"type", "Canvas"}, {"sortOrder", order}}}},
                           {"children", {{{"name", "Panel"}, {"components", {{{"type", "RectTransform"}}}}}}}});
    }
    world.LoadSceneJson({{"objects", objects}});
    world.Step();
    // Each canvas has a single Panel, so adding up the parents' names in entry order spells out
    // the drawing order.
    std::string drawn;
    for (const UiSystem::Entry& entry : ui.Entries())
        drawn += entry.object->GetTransform().Parent()->GetGameObject().Name();
    EXPECT_EQ("DBEAC", drawn);
    // Sorting and laying them out again, frame after frame, takes nothing from the heap.
    world.Step();
    // Counting starts after one more frame, so whatever that frame allocates is not charged to the
    // ten that are measured.
    const int64_t before = test::HeapAllocations();
    world.Step(10);
    EXPECT_EQ(test::HeapAllocations() - before, 0) << "allocations in ten steady frames";
}

TEST_F(UiSystemTest, OnScreenButtonsFollowPointersAndTheButtonInteractableFlag) {
    GameObject& canvas = world->CreateObject("Controls");
    canvas.AddComponent<Canvas>();
    GameObject& jumpObject = world->CreateObject("Jump", &canvas.GetTransform());
    RectLayout layout;
    // With anchors and pivot at the top-left corner and no offset, the button covers (0, 0) to
    // (100, 100), and (50, 50) is its middle.
    layout.anchorMin = layout.anchorMax = layout.pivot = {0, 0};
    layout.size = {100, 100};
    jumpObject.AddComponent<RectTransform>().SetLayout(layout);
    jumpObject.AddComponent<OnScreenButton>();
    Button& button = jumpObject.AddComponent<Button>();
    // The button needs a layout before a pointer can hit it.
    world.Step();
    drive.PointerDown(2, {50, 50});
    world.Step();
    EXPECT_TRUE(input.OnScreen().GetButtonDown("Jump"));
    drive.PointerUp(2, {500, 500});  // lifting anywhere releases it
    world.Step();
    EXPECT_TRUE(input.OnScreen().GetButtonUp("Jump"));
    // The Button on the same object locks the on-screen control. Pointer and key are both applied
    // in one frame, so either one getting through would fail the check.
    button.SetInteractable(false);
    drive.PointerDown(2, {50, 50});
    drive.HoldKey(KeyCode::Space);
    world.Step();
    EXPECT_FALSE(input.OnScreen().GetButton("Jump")) << "neither pointer nor key reach a locked button";
}

TEST_F(UiSystemTest, ImageFillIsClampedAndBadBindingsAreContentErrors) {
    LoadButtons();
    Image* image = world->Find("Canvas/Back")->GetComponent<Image>();
    // Values above 1 and below 0 are pulled to the nearest end, and 0.25 passes unchanged.
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->FillAmount(), out) << in;
    }
    // No object is called "Nowhere", so the load reports an error. Its text must hold the path of
    // the bad value, where 0 is the index of the binding in onClick.
    const std::string error = world.TryLoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "B", "components": [
            {"type": "Button", "onClick": [{"target": "@Nowhere#ClickCounter", "operation": "Add"}]}]}
    ]})"));
    EXPECT_NE(error.find("/onClick/0/target"), std::string::npos) << error;
}

}  // namespace
}  // namespace sky
