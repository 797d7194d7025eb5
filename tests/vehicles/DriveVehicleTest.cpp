// Getting into and out of a car in the street-drive scene, with the game's hero, the hatchback and its driver
// (real physics, animation and input): the get-in button at the handle, the seven stages in order, the driver
// thrown out as a ragdoll and removed 10 s later, the hero under the seat with his walking parts off and the
// vehicle camera on, driving, the exit back to walking; the touch request gate, a handle without a vehicle,
// the approach time-out and the view switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cameras/PlayerCamera.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Prefab.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/CarComponents.h"
#include "vehicles/DriveVehicle.h"
#include "vehicles/GameControl.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleControl.h"

namespace sky::test {
namespace {

using skyline::AIVehicle;
using skyline::CarComponents;
using skyline::ControlMode;
using skyline::DriveVehicle;
using skyline::GameControl;
using skyline::PlayerCamera;
using skyline::PlayerCarStatus;
using skyline::VehicleCamera;
using skyline::ThirdPersonCharacter;
using skyline::ThirdPersonUserControl;
using skyline::VehicleStatus;

constexpr const char* kScene = "content/scenes/StreetDrive.scene.json";

// The fixture loads the whole scene for each test and reaches the parts under test through small
// accessors. Tests step the world through StepUntil or Run when the order of stages matters,
// because these two also fill `stages`; plain world steps leave no trace there.
class DriveVehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene(kScene);
        world.Step(5);
        m_hero = world->Find("Hero");  // found once: under the seat it is no longer a root object
        m_car = world->Find("Car");
    }
    // The requested mode is static, so it outlives the world of one test and would decide the mode
    // in the next one's scene if it were left set.
    void TearDown() override { GameControl::SetRequestedMode(std::nullopt); }

    GameObject& Hero() { return *m_hero; }
    DriveVehicle& Drive() { return *Hero().GetComponent<DriveVehicle>(); }
    GameObject& Car() { return *m_car; }
    // This accessor, Traffic() and StandAtHandle() go through Car(), so a test that points m_car
    // at another vehicle redirects them all.
    CarComponents& Points() { return *Car().GetComponent<CarComponents>(); }
    AIVehicle& Traffic() { return *Car().GetComponent<AIVehicle>(); }
    PlayerCamera& Orbit() { return *world->Find("Main Camera")->GetComponent<PlayerCamera>(); }
    VehicleCamera& ChaseCamera() { return *world->Find("Main Camera")->GetComponent<VehicleCamera>(); }
    GameObject& GetInButton() { return *world->Find("Controls/GetIn"); }
    InputSystem& Input() { return world->System<InputSystem>(); }
    // Time in the state of animator layer 0, counted in clip lengths: 0.5 is halfway through the
    // clip.
    float StateTime() {
        return Hero().GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }

    /// Puts the hero half a metre short of the car's door handle, facing it.
    void StandAtHandle(const Vector3& offset = {-0.5f, 0.0f, 0.0f}) {
        const Transform& handle = *Points().handleTrigger;
        // The offset is added along the world axes and is not turned with the handle. A car facing
        // the other way therefore needs the opposite sign to put the hero on the outside of its
        // door.
        Hero().GetComponent<Rigidbody>()->SetPosition(handle.Position() + offset);
        Hero().GetComponent<Rigidbody>()->SetRotation(handle.Rotation());
        world.Step(3);
    }
    // This is not the opposite of WalkingPartsOff(): each demands all four parts in its own state,
    // so a hero with only some of them switched fails both.
    bool WalkingPartsOn() {
        return Hero().GetComponent<ThirdPersonCharacter>()->IsEnabled() &&
               Hero().GetComponent<ThirdPersonUserControl>()->IsEnabled() &&
               Hero().GetComponent<CapsuleCollider>()->IsEnabled() &&
               !Hero().GetComponent<Rigidbody>()->IsKinematic();
    }
    bool WalkingPartsOff() {
        return !Hero().GetComponent<ThirdPersonCharacter>()->IsEnabled() &&
               !Hero().GetComponent<ThirdPersonUserControl>()->IsEnabled() &&
               !Hero().GetComponent<CapsuleCollider>()->IsEnabled() &&
               Hero().GetComponent<Rigidbody>()->IsKinematic();
    }
    /// Steps until the car stage is `stage` (at most `seconds`), recording each new stage.
    bool StepUntil(PlayerCarStatus stage, double seconds = 8.0) {
        // The stage is checked before each step, so a stage already reached costs no step, and
        // waiting for Idle returns at once if the sequence has not left it. The check after the
        // loop covers the last step.
        for (double t = 0.0; t < seconds; t += TestWorld::kFrameTime) {
            if (Drive().playerCarStatus == stage)
                return true;
            world.Step();
            // Recorded after every single step, so a stage that lasts only one frame is still
            // caught.
            Record();
        }
        return Drive().playerCarStatus == stage;
    }
    /// Steps `seconds`, recording each new stage.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds; t += TestWorld::kFrameTime) {
            world.Step();
            Record();
        }
    }
    // Only changes are added, so a long stage gives one entry, while a stage that is entered again
    // later, such as Idle at both ends, gives a second one.
    void Record() {
        if (stages.empty() || stages.back() != Drive().playerCarStatus)
            stages.push_back(Drive().playerCarStatus);
    }
    /// Holds F at the handle until the sequence has started, then lets go.
    void GetInWithF() {
        StandAtHandle();
        // F has to stay down while the hero walks up, because the stage remains Idle during the
        // approach and OpenDoor is the first sign that it is over.
        input.HoldKey(KeyCode::F);
        ASSERT_TRUE(StepUntil(PlayerCarStatus::OpenDoor, 4.0)) << "the approach to the handle ends";
        // The same key asks to get out once he is seated, so holding it any longer would end the
        // ride as soon as it began.
        input.ReleaseKey(KeyCode::F);
    }

    // The world must be declared before `input`: members are built in this order, and the driver
    // takes the world's input system in its initializer.
    TestWorld world;
    InputDriver input{world->System<InputSystem>()};
    std::vector<PlayerCarStatus> stages;
    Ref<GameObject> m_hero;
    Ref<GameObject> m_car;
};

TEST_F(DriveVehicleTest, AtTheHandleWithoutARequestOnlyTheButtonShows) {
    EXPECT_FALSE(GetInButton().ActiveSelf());
    StandAtHandle();
    world.StepSeconds(0.5);
    EXPECT_TRUE(GetInButton().ActiveSelf());
    EXPECT_FALSE(Drive().gettingOnCar);
    EXPECT_TRUE(WalkingPartsOn());

    // Six metres to the side is far outside the handle's trigger, and a short wait is enough for
    // the button to react.
    Hero().GetComponent<Rigidbody>()->SetPosition(Points().handleTrigger->Position() + Vector3{-6.0f, 0.0f, 0.0f});
    world.StepSeconds(0.2);
    EXPECT_FALSE(GetInButton().ActiveSelf()) << "hidden once the hero walks away";
}

TEST_F(DriveVehicleTest, CarJackDriveAndExitRunTheSevenStagesInOrder) {
    Transform* driver = Points().driver.Get();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(Traffic().vehicleStatus, VehicleStatus::AI);
    GetInWithF();
    EXPECT_FALSE(GetInButton().ActiveSelf()) << "the button goes once the sequence starts";
    EXPECT_TRUE(WalkingPartsOff());
    EXPECT_EQ(Hero().GetTransform().Parent(), Points().sitPoint.Get()) << "the hero hangs under the seat";

    ASSERT_TRUE(StepUntil(PlayerCarStatus::inCar));
    world.Step(2);
    // The driver goes once, as a ragdoll, crying out from its own source.
    EXPECT_EQ(Points().driver.Get(), nullptr);
    // The path finds the driver only while he is a child of the car; the bare name below finds him
    // as a root object. Together they show that he was moved out and not copied.
    EXPECT_EQ(world->Find("Car/Driver"), nullptr);
    GameObject* thrown = world->Find("Driver");
    ASSERT_NE(thrown, nullptr) << "detached from the car, a root object now";
    EXPECT_EQ(thrown->GetTransform().Parent(), nullptr);
    Ragdoll* ragdoll = thrown->GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->IsLimp());
    EXPECT_FALSE(ragdoll->LimbBody(Ragdoll::Limb::Pelvis)->IsKinematic());
    int cries = 0;
    // Counting by source leaves out the other sounds of the scene. A cry started again on a later
    // frame would make the count 2.
    for (const PlayRecord& played : world->System<AudioSystem>().PlayLog())
        cries += played.source.Get() == thrown->GetComponent<AudioSource>() ? 1 : 0;
    EXPECT_EQ(cries, 1);
    // It lies in the street for 10 s (the hero meanwhile sits at the wheel).
    Run(9.9);
    EXPECT_NE(world->Find("Driver"), nullptr) << "still lying there";
    Run(0.2);
    EXPECT_EQ(world->Find("Driver"), nullptr);

    ASSERT_TRUE(StepUntil(PlayerCarStatus::Sit));
    Run(0.5);
    EXPECT_EQ(Drive().playerCarStatus, PlayerCarStatus::Sit) << "no request: he stays at the wheel";
    EXPECT_EQ(Traffic().vehicleStatus, VehicleStatus::Player);
    EXPECT_FALSE(Orbit().IsEnabled());
    EXPECT_TRUE(ChaseCamera().IsEnabled());
    EXPECT_EQ(ChaseCamera().target.Get(), &Car().GetTransform());
    EXPECT_EQ(ChaseCamera().cameraSwitchView.size(), 3u);
    EXPECT_LT(Vector3::Distance(Hero().GetTransform().Position(), Points().sitPoint->Position()), 0.05f);

    // Drive: W through the player's plain axes; the hero rides along under the seat.
    const Vector3 start = Car().GetTransform().Position();
    input.HoldKey(KeyCode::W);
    Run(3.0);
    input.ReleaseKey(KeyCode::W);
    // The car rolls on without throttle before the hero gets out, so the distance below includes
    // the coasting.
    Run(3.0);
    const float driven = Vector3::Distance(Car().GetTransform().Position(), start);
    EXPECT_GT(driven, 10.0f);
    // The same check as before the drive: after more than 10 m of travel it shows that he moves
    // with the seat.
    EXPECT_LT(Vector3::Distance(Hero().GetTransform().Position(), Points().sitPoint->Position()), 0.05f);

    // The exit ends at half the close-door clip: upright at the handle, walking, the orbit camera back.
    input.HoldKey(KeyCode::F);
    ASSERT_TRUE(StepUntil(PlayerCarStatus::OutCar, 1.0));
    // Let go before he is back on his feet: he ends up at the handle, where a held F would start
    // getting in again.
    input.ReleaseKey(KeyCode::F);
    // The car is left as EmptyOn and does not go back to AI, so it will not drive off by itself.
    EXPECT_EQ(Traffic().vehicleStatus, VehicleStatus::EmptyOn);
    ASSERT_TRUE(StepUntil(PlayerCarStatus::CloseDoor));
    float lastTime = 0.0f;
    while (Drive().gettingOnCar) {
        // Read before the step, so that after the loop it holds the clip time of the last frame of
        // the sequence. A reading taken after the final step could belong to the animation that
        // follows. The 0.05 below allows for the frame that passes the end mark.
        lastTime = StateTime();
        world.Step();
    }
    EXPECT_GT(lastTime, 0.4f);
    EXPECT_LE(lastTime, DriveVehicle::kCarExitEnd + 0.05f);
    // The loop above steps without recording, so the closing Idle has to be added here.
    Record();
    // Eight entries for seven stages: Idle stands first for the approach and again last, when the
    // sequence is over.
    EXPECT_EQ(stages, (std::vector<PlayerCarStatus>{PlayerCarStatus::Idle, PlayerCarStatus::OpenDoor, PlayerCarStatus::inCar,
                                                    PlayerCarStatus::RollDoor, PlayerCarStatus::Sit,
                                                    PlayerCarStatus::OutCar, PlayerCarStatus::CloseDoor,
                                                    PlayerCarStatus::Idle}));
    Transform& hero = Hero().GetTransform();
    EXPECT_EQ(hero.Parent(), nullptr);
    EXPECT_TRUE(WalkingPartsOn());
    EXPECT_LT(Vector3::Distance(hero.Position(), Points().handleTrigger->Position()), 0.3f);
    EXPECT_NEAR(Vector3::Dot(hero.Up(), Vector3::Up()), 1.0f, 1e-4f) << "pitch and roll are 0";
    EXPECT_TRUE(Orbit().IsEnabled());
    EXPECT_FALSE(ChaseCamera().IsEnabled());
}

TEST_F(DriveVehicleTest, AParkedCarStandsEmptyAndStillUntilTheHeroTakesItThenDrives) {
    std::string error;
    const auto model = Prefab::Load(SourceDir(), "content/templates/vehicles/parked-hatchback.template.json", error);
    ASSERT_TRUE(model) << error;
    // At the west kerb facing down the street, its door to the road.
    GameObject* parked = model->Instantiate(world.GetWorld(), {-4.6f, 0.0f, -185.0f}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(parked, nullptr);
    // From here on the helpers work on the parked car, while the scene's own car stays in the
    // world as "Car".
    m_car = parked;
    world.StepSeconds(2.0);
    EXPECT_EQ(Points().driver.Get(), nullptr) << "nobody at the wheel";
    EXPECT_EQ(parked->GetTransform().Find("Driver"), nullptr);
    EXPECT_EQ(Traffic().vehicleStatus, VehicleStatus::EmptyOff);
    EXPECT_FALSE(parked->GetComponent<Rigidbody>()->Simulated()) << "standing static: no wheel rays while parked";
    const int vehicles = world->Settings().LayerByName("Vehicles");
    EXPECT_EQ(parked->Layer(), world->Settings().LayerByName("Props")) << "street furniture traffic passes by";
    // After two seconds it has not moved by a tenth of a millimetre; a simulated car would have
    // settled on its springs.
    EXPECT_LT(Vector3::Distance(parked->GetTransform().Position(), {-4.6f, 0.0f, -185.0f}), 1e-4f);

    // The car is turned by 180 degrees, so its door opens towards +x and the hero stands on that
    // side.
    StandAtHandle({0.5f, 0.0f, 0.0f});
    input.HoldKey(KeyCode::F);
    ASSERT_TRUE(StepUntil(PlayerCarStatus::OpenDoor, 4.0));
    input.ReleaseKey(KeyCode::F);
    ASSERT_TRUE(StepUntil(PlayerCarStatus::Sit));
    world.Step(2);
    // The lookup by bare name would find a thrown driver as a root object. The driver still seated
    // in the scene's car is its child and does not match.
    EXPECT_EQ(world->Find("Driver"), nullptr) << "nobody to throw out: the scene's own car keeps its driver";
    EXPECT_EQ(Traffic().vehicleStatus, VehicleStatus::Player);
    EXPECT_TRUE(parked->GetComponent<Rigidbody>()->Simulated());
    EXPECT_FALSE(parked->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(parked->Layer(), vehicles) << "a vehicle traffic stops for again";
    EXPECT_TRUE(ChaseCamera().IsEnabled());
    const Vector3 start = parked->GetTransform().Position();
    input.HoldKey(KeyCode::W);
    Run(3.0);
    input.ReleaseKey(KeyCode::W);
    EXPECT_GT(Vector3::Distance(parked->GetTransform().Position(), start), 10.0f) << "driven away";
    // A yaw of 180 degrees makes forward point along -z, so driving ahead lowers z.
    EXPECT_LT(parked->GetTransform().Position().z, start.z) << "down the street, the way it faced";
}

TEST_F(DriveVehicleTest, HandleOfAnObjectWithoutAVehicleStartsNothing) {
    GameObject& fake = world->CreateObject("FakeHandle");
    // The tag, the layer and the trigger make it a handle, but no vehicle component is attached to
    // it or to a parent.
    fake.SetTag("HandleTrigger");
    fake.SetLayer(world->Settings().LayerByName("Triggers"));
    fake.GetTransform().SetPosition({-12.0f, 0.15f, -190.0f});
    BoxCollider& trigger = fake.AddComponent<BoxCollider>();
    trigger.SetSize({1.0f, 2.0f, 1.0f});
    trigger.SetCenter({0.0f, 1.0f, 0.0f});
    trigger.SetIsTrigger(true);
    // The box is 1 m deep around z = -190, from -190.5 to -189.5, so the hero at -190.3 stands
    // inside it.
    Hero().GetComponent<Rigidbody>()->SetPosition({-12.0f, 0.15f, -190.3f});
    input.HoldKey(KeyCode::F);
    world.StepSeconds(1.0);
    EXPECT_TRUE(GetInButton().ActiveSelf()) << "it is a handle: the button shows";
    EXPECT_FALSE(Drive().gettingOnCar);
    EXPECT_FALSE(Drive().gettingOnBike);
    EXPECT_TRUE(WalkingPartsOn());
}

TEST_F(DriveVehicleTest, TouchRequestsAreTakenAtMostOnceEveryThreeSeconds) {
    GameControl& controls = *GameControl::manager;
    controls.controlMode = ControlMode::touch;
    // The hero is nowhere near a car here; only the request flag and its timer are tested.
    controls.GetInVehicle();
    EXPECT_TRUE(GameControl::driving);
    world.StepSeconds(1.0);
    controls.GetOutVehicle();
    EXPECT_TRUE(GameControl::driving) << "get-out 1 s after get-in is ignored";
    controls.GetInVehicle();
    // The timer started at 3 s and one second has passed. Had the second request been accepted, it
    // would read 3 again.
    EXPECT_NEAR(controls.drivingTimer, 2.0f, 0.05f) << "a second get-in within 3 s changes nothing";
    // With the first second this makes 3.05 s, just past the gate. The timer stops at exactly 0
    // and does not run below it.
    world.StepSeconds(2.05);
    EXPECT_EQ(controls.drivingTimer, 0.0f);
    controls.GetOutVehicle();
    EXPECT_FALSE(GameControl::driving);
    // An accepted get-out starts the gate anew; no step has run since, so the full value is still
    // there.
    EXPECT_EQ(controls.drivingTimer, GameControl::kRequestGate);
}

TEST_F(DriveVehicleTest, TouchGetInAndOutDriveTheSequence) {
    GameControl& controls = *GameControl::manager;
    controls.controlMode = ControlMode::touch;
    StandAtHandle();
    EXPECT_FALSE(Drive().gettingOnCar) << "touch mode waits for the button";
    controls.GetInVehicle();
    ASSERT_TRUE(StepUntil(PlayerCarStatus::Sit));
    world.Step();
    EXPECT_TRUE(controls.drivingControls->ActiveSelf()) << "the driving buttons show while seated";
    // The value stays in force until it is set again, like a button held down, hence the 0 after
    // three seconds.
    controls.VehicleAccelForward(1.0f);
    world.StepSeconds(3.0);
    controls.VehicleAccelForward(0.0f);
    EXPECT_GT(Car().GetComponent<skyline::VehicleControl>()->ForwardSpeed(), 3.0f);
    world.StepSeconds(3.0);
    // More than 3 s have passed since the get-in request, so the gate is open again.
    controls.GetOutVehicle();
    ASSERT_TRUE(StepUntil(PlayerCarStatus::Idle));
    EXPECT_FALSE(controls.drivingControls->ActiveSelf());
    EXPECT_TRUE(WalkingPartsOn());
}

TEST_F(DriveVehicleTest, AnUnreachableHandleEndsTheApproachAfterTheTimeOut) {
    StandAtHandle({-0.8f, 0.0f, 0.0f});
    Transform& handle = *Points().handleTrigger;
    // The handle is moved in the car's local space, so each new place is computed from this one
    // and errors do not add up.
    const Vector3 rest = handle.LocalPosition();
    input.HoldKey(KeyCode::F);
    // Wait until the hero has taken the car, then keep the handle running away (6 m/s) faster than he walks.
    for (int frame = 0; frame < 120 && !Drive().gettingOnCar; ++frame)
        world.Step();
    input.ReleaseKey(KeyCode::F);
    ASSERT_TRUE(Drive().gettingOnCar);
    double elapsed = 0.0;
    for (int frame = 0; Drive().playerCarStatus == PlayerCarStatus::Idle && frame < 600; ++frame) {
        // Moved before the step, 0.1 m further each frame: 1 m at frame 10, 6 m at frame 60. The
        // limit of 600 frames ends the loop if the approach does not.
        handle.SetLocalPosition(rest + Vector3{0.0f, 0.0f, 0.1f * static_cast<float>(frame)});
        world.Step();
        elapsed += TestWorld::kFrameTime;
    }
    EXPECT_EQ(Drive().playerCarStatus, PlayerCarStatus::OpenDoor) << "the approach gave up and placed him";
    EXPECT_NEAR(elapsed, DriveVehicle::kApproachTimeout, 0.1);
    // Measured against the handle where it is now, metres from its rest position, so he was put at
    // its current place and not where the approach began.
    EXPECT_LT(Vector3::Distance(Hero().GetTransform().Position(), handle.Position()), 0.02f);
}

TEST_F(DriveVehicleTest, ViewSwitchWrapsOverTheViewPoints) {
    GameControl& controls = *GameControl::manager;
    ASSERT_EQ(controls.vehicleCamera.Get(), &ChaseCamera()) << "taken from the traffic manager";
    // Following the car directly hands the camera its three view points without playing the whole
    // get-in sequence.
    ChaseCamera().Follow(Car().GetTransform(), Points().cameraViewSetting);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        controls.CameraSwitch();
        seen.push_back(ChaseCamera().Switch);
    }
    // Starting from 0 with three points, the index goes to 1 and 2, and the next step would give
    // 3, which wraps to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2})) << "the index equal to the count is never reached";
    // The index is 2 at this moment, so the 0 below comes from handling the empty list and is not
    // left over.
    ChaseCamera().cameraSwitchView.clear();
    controls.CameraSwitch();
    EXPECT_EQ(ChaseCamera().Switch, 0) << "no view points: the chase view";
}

}  // namespace
}  // namespace sky::test
