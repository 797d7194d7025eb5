/*
 * Runs the input system inside a test world and checks what game code reads each frame. Tests
 * inject keys, buttons, axes and pointers through a driver, or call on-screen widgets directly;
 * the next world step latches that input, and the getters then give one steady view until the step
 * after. So the pattern is to inject, step, then read. The same path serves fixed steps, on-screen
 * controls with their bound keys, and a recorded session replayed in a second world.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/input/InputTypes.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"
#include "support/InputDriver.h"

namespace sky {
namespace {

using test::InputDriver;
using test::TestWorld;

// Records what a behaviour sees of the "Jump" button in its frame and fixed-step hooks.
class JumpProbe : public Behaviour {
    SKY_COMPONENT(JumpProbe, Behaviour)

public:
    void Update() override { Sample(frameDowns, frameHelds); }
    void FixedUpdate() override { Sample(stepDowns, stepHelds); }

    // Frame counts, one entry for each hook call that saw the edge or the held state. Several
    // fixed steps in one frame therefore add the same number several times.
    std::vector<int> frameDowns, frameHelds, stepDowns, stepHelds;

private:
    // The edge counts from either the project's button or the on-screen one of the same name; the
    // held state is read from the project's button alone.
    void Sample(std::vector<int>& downs, std::vector<int>& helds) {
        auto& input = GetWorld().System<InputSystem>();
        static const InputId kJump = InputSystem::ButtonId("Jump");
        const int frame = static_cast<int>(GetWorld().GetTime().frameCount);
        if (input.GetButtonDown(kJump) || input.OnScreen().GetButtonDown(kJump))
            downs.push_back(frame);
        if (input.GetButton(kJump))
            helds.push_back(frame);
    }
};

class InputSystemTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the widget types are registered once the
    // world exists and before a test adds a widget.
    InputSystemTest() { RegisterInputTypes(TypeRegistry::Instance()); }
    // The order of these members matters: input is taken from world, and drive from input. The
    // empty settings object leaves the default bindings in force, which the tests rely on for
    // names such as "Jump".
    TestWorld world{nlohmann::json::object()};
    InputSystem& input = world->System<InputSystem>();
    InputDriver drive{input};
};

TEST_F(InputSystemTest, ButtonEdgesHoldForTheWholeFrameIncludingItsFixedSteps) {
    JumpProbe& probe = world->CreateObject("Probe").AddComponent<JumpProbe>();
    world.Step(1, 1.0f / 60.0f);
    const int64_t pressFrame = world->GetTime().frameCount;
    drive.PressButton("Jump", 2);
    // A long frame holds several fixed steps; each sees the same edge.
    world.Step(1, 0.05f);
    world.Step(3, 0.05f);
    const int f = static_cast<int>(pressFrame) + 1;  // the frame count during the frame after the press
    EXPECT_EQ(probe.frameDowns, std::vector<int>{f});
    EXPECT_EQ(probe.frameHelds, (std::vector<int>{f, f + 1}));
    // Without at least two fixed steps in the frame, the loop below would prove little or nothing.
    ASSERT_GE(probe.stepDowns.size(), 2u);
    for (int frame : probe.stepDowns)
        EXPECT_EQ(frame, f) << "a fixed step of another frame saw the edge";
    // The release fell in frame f + 2 and the last step ran f + 3, so the up edge is gone again.
    EXPECT_FALSE(input.GetButtonUp("Jump"));
}

TEST_F(InputSystemTest, InjectedEventsAreLetGoOnceApplied) {
    // A long run of injection (hours of the autoplay pilot) must not keep every event it ever sent.
    for (int frame = 0; frame < 2000; ++frame) {
        drive.SetAxis("Horizontal", frame % 2 ? 1.0f : -1.0f);
        if (frame % 50 == 0)
            drive.PressButton("Jump", 3);
        world.Step();
    }
    // Lets any last release come due, since a press stays pending until its release has been
    // applied.
    world.Step(3);
    EXPECT_EQ(0u, input.PendingInjected());
    // What was applied still holds: the axis stays where the last event set it.
    EXPECT_EQ(1.0f, input.GetAxis("Horizontal"));
    drive.PressButton("Jump", 2);
    world.Step();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_EQ(1u, input.PendingInjected()) << "the press is held; its release is still to come";
    // The press lasts 2 frames: the first of these steps still holds it, the second applies the
    // release.
    world.Step(2);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_EQ(0u, input.PendingInjected());
}

TEST_F(InputSystemTest, KeysAxesAndButtonsFollowTheBindings) {
    drive.HoldKey(KeyCode::D);
    drive.HoldKey(KeyCode::Space);
    world.Step(1, 0.1f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f) << "ramps at 3 units per second";
    EXPECT_TRUE(input.GetKey(KeyCode::D));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::D));
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    // 0.3 plus three steps of 0.3 would be 1.2; the axis stops at 1.
    world.Step(3, 0.1f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    drive.ReleaseKey(KeyCode::D);
    drive.HoldKey(KeyCode::A);  // snap: the opposite key starts from 0
    world.Step(1, 0.1f);
    // Without snap the axis would come down from 1 to 0.7 instead of starting again at 0.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
    drive.ReleaseKey(KeyCode::A);
    drive.ReleaseKey(KeyCode::Space);
    world.Step(1, 0.05f);
    // With no key held the axis moves back towards 0: -0.3 plus 3 * 0.05.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.15f, 1e-5f) << "falls back at 3 units per second";
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    drive.SetAxis("Vertical", 0.5f);
    world.Step();
    // An injected axis value is taken as it is, with no ramp, and reads the same by id as by name.
    EXPECT_FLOAT_EQ(input.GetAxis(InputSystem::AxisId("Vertical")), 0.5f);
    // An empty value ends the override and gives the axis back to its keys; none is held, so it
    // reads 0.
    drive.SetAxis("Vertical", std::nullopt);
    world.Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputSystemTest, UnknownNamesReadNothingAndAreReportedOnce) {
    world.Step();
    EXPECT_FALSE(input.GetButton("jump"));
    EXPECT_FALSE(input.GetButtonDown("jump"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontall"), 0.0f);
    // Two getters asked for the same unknown button, yet one line is logged. Names are
    // case-sensitive, so "jump" is not "Jump".
    EXPECT_EQ(world.Log().Count(LogLevel::Error, "input: no button named \"jump\""), 1);
    EXPECT_EQ(world.Log().Count(LogLevel::Error, "input: no axis named \"Horizontall\""), 1);
}

TEST_F(InputSystemTest, BadSettingsAreReportedWithFileAndPath) {
    ProjectSettings settings;
    std::string error;
    // Parsing the settings accepts the misspelt key; it takes ValidateSettings to look inside the
    // input section and refuse it.
    ASSERT_TRUE(settings.Parse(
        nlohmann::json::parse(R"({"input": {"buttons": [{"name": "Jump", "keys": ["Spcae"]}]}})"),
        "project.json", error))
        << error;
    EXPECT_FALSE(InputSystem::ValidateSettings(settings, error));
    EXPECT_NE(error.find("/input/buttons/0/keys/0"), std::string::npos) << error;
}

TEST_F(InputSystemTest, StickAxesReadTheKnobAndReleaseReturnsItToRest) {
    GameObject& object = world->CreateObject("Stick");
    OnScreenStick& stick = object.AddComponent<OnScreenStick>();
    world.Step();
    const ScreenRect rect{100, 500, 200, 200};
    // The rectangle is 200 wide, so 100 pixels from the centre is full deflection and 50 pixels
    // gives 0.5. Screen y grows downwards, so the knob's y is flipped to make up positive.
    stick.OnPointerDown({1, {250, 550}, {}, rect});  // right and up of the centre (200, 600)
    world.Step();
    auto& controls = input.OnScreen();
    EXPECT_FLOAT_EQ(controls.GetAxis("HorizontalJoystick"), 0.5f);
    EXPECT_FLOAT_EQ(controls.GetAxis("VerticalJoystick"), 0.5f);
    stick.OnPointerDrag({1, {600, 600}, {}, rect});  // far right: clamped to the unit circle
    world.Step();
    EXPECT_FLOAT_EQ(controls.GetAxis("HorizontalJoystick"), 1.0f);
    EXPECT_FLOAT_EQ(controls.GetAxis("VerticalJoystick"), 0.0f);
    stick.OnPointerDrag({1, {100, 500}, {}, rect});
    // Drag and release fall between two steps, so the next frame sees the stick at rest and not
    // the corner it was dragged to.
    stick.Release();
    world.Step();
    EXPECT_FLOAT_EQ(controls.GetAxis("HorizontalJoystick"), 0.0f);
    EXPECT_FLOAT_EQ(controls.GetAxis("VerticalJoystick"), 0.0f);
    EXPECT_EQ(stick.HeldBy(), -1);
    // This position would mean full right if pointer 1 still held the stick.
    stick.OnPointerDrag({1, {300, 600}, {}, rect});  // the released pointer no longer moves it
    world.Step();
    EXPECT_FLOAT_EQ(controls.GetAxis("HorizontalJoystick"), 0.0f);
}

TEST_F(InputSystemTest, HiddenOrNonInteractableWidgetsAndTheirKeysReadNothing) {
    GameObject& sprintObject = world->CreateObject("Sprint");
    OnScreenButton& sprint = sprintObject.AddComponent<OnScreenButton>();
    sprint.SetButtonName("Sprint");
    GameObject& stickObject = world->CreateObject("Crawl");
    OnScreenStick& crawl = stickObject.AddComponent<OnScreenStick>();
    world.Step();
    drive.HoldKey(KeyCode::LeftShift);  // bound to the on-screen "Sprint"
    drive.HoldKey(KeyCode::W);          // bound to "VerticalJoystick"
    // Enough frames for the W axis to ramp all the way to 1.
    world.Step(20);
    auto& controls = input.OnScreen();
    EXPECT_TRUE(controls.GetButton("Sprint"));
    EXPECT_FLOAT_EQ(controls.GetAxis("VerticalJoystick"), 1.0f);

    sprintObject.SetActive(false);
    stickObject.SetActive(false);
    world.Step();
    EXPECT_FALSE(controls.GetButton("Sprint"));
    // The key is still down, but hiding the widget counts as letting go, so game code gets a
    // proper up edge.
    EXPECT_TRUE(controls.GetButtonUp("Sprint"));
    EXPECT_FLOAT_EQ(controls.GetAxis("VerticalJoystick"), 0.0f);

    sprintObject.SetActive(true);
    stickObject.SetActive(true);
    world.Step();
    // Shift was held throughout, and showing the widget again makes a new down edge.
    EXPECT_TRUE(controls.GetButtonDown("Sprint"));
    sprint.SetInteractable(false);
    crawl.SetInteractable(false);
    world.Step();
    EXPECT_FALSE(controls.GetButton("Sprint"));
    EXPECT_FLOAT_EQ(controls.GetAxis("VerticalJoystick"), 0.0f);
    sprint.OnPointerDown({0, {}, {}, {}});
    world.Step();
    EXPECT_FALSE(controls.GetButton("Sprint")) << "a non-interactable button cannot be held";
}

TEST_F(InputSystemTest, TwoPointersHoldAStickAndAButtonAtOnce) {
    OnScreenStick& stick = world->CreateObject("Stick").AddComponent<OnScreenStick>();
    // Neither widget is given a name here, so both work under their default control names.
    OnScreenButton& jump = world->CreateObject("Jump").AddComponent<OnScreenButton>();
    world.Step();
    const ScreenRect rect{0, 0, 100, 100};
    // The centre is (50, 50), so the right edge is full deflection.
    stick.OnPointerDown({1, {100, 50}, {}, rect});
    jump.OnPointerDown({2, {}, {}, {}});
    world.Step();
    auto& controls = input.OnScreen();
    EXPECT_FLOAT_EQ(controls.GetAxis("HorizontalJoystick"), 1.0f);
    EXPECT_TRUE(controls.GetButtonDown("Jump"));
    jump.OnPointerUp({2, {}, {}, {}});
    world.Step();
    EXPECT_TRUE(controls.GetButtonUp("Jump"));
    EXPECT_FLOAT_EQ(controls.GetAxis("HorizontalJoystick"), 1.0f)
        << "lifting the other finger leaves the stick";
}

// Drives a session with keys, mouse and a pointer, records it, and replays the file into a fresh world.
TEST_F(InputSystemTest, RecordedSessionReplaysTheSameValues) {
    const std::string path = ::testing::TempDir() + "session.input.json";
    // Runs before the step of the same index. The driver is passed by value, but the copy feeds
    // the same input system.
    auto play = [](InputDriver in, int frame) {
        if (frame == 1)
            in.HoldKey(KeyCode::W);
        if (frame == 2)
            in.PressKey(KeyCode::Space);
        if (frame == 4)
            in.PointerDown(0, {30, 40});
        if (frame == 5)
            in.PointerMove(0, {35, 41});
        if (frame == 6)
            in.PointerUp(0, {35, 41});
        if (frame == 7)
            in.ReleaseKey(KeyCode::W);
    };
    struct Sample {
        float vertical;
        bool jumpDown, jumpUp;
        size_t pointers;
        // Compares floats exactly on purpose: a replay must give the same values, not close ones.
        bool operator==(const Sample&) const = default;
    };
    // Uneven on purpose: the axis ramps with frame time, so a replay at a fixed rate would drift
    // from the live values.
    const float frameTimes[] = {0.016f, 0.02f, 0.017f, 0.03f, 0.016f, 0.016f, 0.025f, 0.016f, 0.016f, 0.016f};
    std::vector<Sample> live;
    input.StartRecording(path);
    for (int frame = 0; frame < 10; ++frame) {
        play(drive, frame);
        world.Step(1, frameTimes[frame]);
        live.push_back({input.GetAxis("Vertical"), input.GetButtonDown("Jump"), input.GetButtonUp("Jump"),
                        input.Pointers().size()});
    }
    std::string error;
    // The recording must be ended before the file is loaded below.
    ASSERT_TRUE(input.StopRecording(error)) << error;

    InputScript script;
    ASSERT_TRUE(InputScript::Load(path, script, error)) << error;
    TestWorld replayWorld{nlohmann::json::object()};
    InputSystem& replay = replayWorld->System<InputSystem>();
    replay.PlayScript(script);
    std::vector<Sample> replayed;
    for (int frame = 0; frame < 10; ++frame) {
        // The fallback of a whole second would stand out: one missing frame time would upset the
        // axis values or the clock check at the end.
        replayWorld.Step(1, script.FrameTime(frame, 1.0f));
        replayed.push_back({replay.GetAxis("Vertical"), replay.GetButtonDown("Jump"),
                            replay.GetButtonUp("Jump"), replay.Pointers().size()});
    }
    ASSERT_EQ(live.size(), replayed.size());
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_TRUE(live[i] == replayed[i]) << "frame " << i;
    // Guards against two sessions that agree because nothing happened: W is held from frame 1 and
    // Space is pressed in frame 2.
    EXPECT_GT(live[3].vertical, 0.0f);
    EXPECT_TRUE(live[2].jumpDown);
    EXPECT_DOUBLE_EQ(replayWorld->GetTime().unscaledTime, world->GetTime().unscaledTime);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace sky
