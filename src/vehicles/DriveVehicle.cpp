/*
 * Runs boarding and leaving a vehicle as two per-frame state machines, one for cars and one for
 * bikes. OnTriggerStay picks the vehicle through TakeVehicle, which copies its points and raises
 * one of two flags; from then on Update calls CarStep or BikeStep until the last stage, or a
 * vehicle that has gone away, ends in StepOff. A step reads the animator's clip time and by it
 * moves the hero, swings a door or goes on to the next stage. The vehicle references, the stage
 * fields and the approach timer are shared by these methods, so a sequence has to begin in
 * TakeVehicle.
 */
#include "vehicles/DriveVehicle.h"

#include "cameras/PlayerCamera.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Mathf.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/BikeControl.h"
#include "vehicles/CarComponents.h"
#include "vehicles/GameControl.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleControl.h"

namespace skyline {

namespace {

constexpr const char* kHandleTag = "HandleTrigger";
constexpr int kBaseLayer = 0;
// Both door poses are absolute local rotations, so they fit doors whose shut pose is the zero
// local rotation and which open about their own y axis.
const sky::Vector3 kDoorOpen{0.0f, 45.0f, 0.0f};
const sky::Vector3 kDoorShut{0.0f, 0.0f, 0.0f};

// The names with a space are animator states and go to Play; those without are parameters, a float
// for the stage number and a bool that is on while the sequence's clips run.
const int kCarStatus = sky::Animator::StringToHash("CarStatus");
const int kDriveCar = sky::Animator::StringToHash("DriveCar");
const int kDriveCarState = sky::Animator::StringToHash("Drive Car");
const int kBikeStatus = sky::Animator::StringToHash("BikeStatus");
const int kDriveBike = sky::Animator::StringToHash("DriveBike");
const int kDriveBikeState = sky::Animator::StringToHash("Drive Bike");

// Relies on the stage enumerators being consecutive. There is no upper bound check, so the last
// stage of a sequence must set Idle itself and not come through here.
template <typename Stage>
Stage Next(Stage stage) {
    return static_cast<Stage>(static_cast<int>(stage) + 1);
}

}  // namespace

void DriveVehicle::Describe(sky::TypeBuilder<DriveVehicle>& t) {
    using D = DriveVehicle;
    t.Field("characterComponents", &D::characterComponents);
    t.Field("playerCarStatus", &D::playerCarStatus);
    t.Field("playerBikeStatus", &D::playerBikeStatus);
    t.Field("gettingOnCar", &D::gettingOnCar);
    t.Field("gettingOnBike", &D::gettingOnBike);
    t.Field("m_Animator", &D::m_Animator);
    t.Field("carComponents", &D::carComponents);
    t.Field("bikeComponents", &D::bikeComponents);
    t.Field("m_AIVehicle", &D::m_AIVehicle);
    t.Field("m_VehicleControl", &D::m_VehicleControl);
    t.Field("m_BikeControl", &D::m_BikeControl);
    t.Field("handleTrigger", &D::handleTrigger);
    t.Field("door", &D::door);
    t.Field("sitPoint", &D::sitPoint);
}

void DriveVehicle::Start() {
    m_Animator = GetComponent<sky::Animator>();
}

void DriveVehicle::Update() {
    // At most one flag is up, as TakeVehicle sets them as a pair. The release latch is looked at
    // only outside a sequence: if the button is still held on the frame after StepOff it stays
    // set, and the first frame with the button up clears it.
    if (gettingOnCar)
        CarStep();
    else if (gettingOnBike)
        BikeStep();
    else if (m_waitForRelease && !GameControl::GetInRequested(GetWorld().System<sky::InputSystem>()))
        m_waitForRelease = false;
}

void DriveVehicle::OnTriggerStay(sky::Collider& other) {
    if (other.GetGameObject().Tag() != kHandleTag)
        return;
    GameControl* controls = GameControl::manager.Get();
    // A sequence in progress keeps its vehicle: driving past another car's handle changes nothing.
    if (InVehicle())
        return;
    // This comes after the InVehicle check, so a seated hero who passes a handle does not get the
    // button back. It comes before the latch check, so the button shows even while an old request
    // still stands.
    if (controls)
        controls->ShowGetInButton(true);
    if (m_waitForRelease || !GameControl::GetInRequested(GetWorld().System<sky::InputSystem>()))
        return;
    // The button is hidden only when a vehicle was really taken; a refused one leaves it on show.
    if (TakeVehicle(other.GetTransform()) && controls)
        controls->ShowGetInButton(false);
}

void DriveVehicle::OnTriggerExit(sky::Collider& other) {
    if (other.GetGameObject().Tag() != kHandleTag)
        return;
    if (GameControl* controls = GameControl::manager.Get())
        controls->ShowGetInButton(false);
}

bool DriveVehicle::OnAnimatorMove() {
    return InVehicle();
}

bool DriveVehicle::TakeVehicle(sky::Transform& handle) {
    // The vehicle is the nearest object up from the handle that carries vehicle points, so vehicles may be
    // grouped under a parent (the traffic, the parked cars).
    sky::GameObject& touched = handle.GetGameObject();
    bool taken = false;
    // Overwriting the references of the previous vehicle is harmless here, because the only caller
    // has already made sure that no sequence is running.
    if (CarComponents* car = touched.GetComponentInParent<CarComponents>()) {
        sky::GameObject& vehicle = car->GetGameObject();
        carComponents = car;
        m_AIVehicle = vehicle.GetComponent<AIVehicle>();
        m_VehicleControl = vehicle.GetComponent<VehicleControl>();
        door = car->door;
        handleTrigger = car->handleTrigger;
        sitPoint = car->sitPoint;
        gettingOnCar = true;
        gettingOnBike = false;
        taken = true;
    }
    // This lookup runs even after a car was found. If the handle has both kinds above it, the bike
    // wins, since its block comes last and flips both flags.
    if (BikeComponents* bike = touched.GetComponentInParent<BikeComponents>()) {
        sky::GameObject& vehicle = bike->GetGameObject();
        bikeComponents = bike;
        m_AIVehicle = vehicle.GetComponent<AIVehicle>();
        m_BikeControl = vehicle.GetComponent<BikeControl>();
        handleTrigger = bike->handleTrigger;
        sitPoint = bike->sitPoint;
        gettingOnCar = false;
        gettingOnBike = true;
        taken = true;
    }
    // The door is not part of this test because SwingDoor accepts null: a car without one can
    // still be boarded.
    if (taken && (!handleTrigger || !sitPoint)) {
        // A vehicle without its points cannot be boarded.
        gettingOnCar = gettingOnBike = false;
        return false;
    }
    if (taken) {
        // Both stages and the walking time start afresh, so nothing left from an earlier ride can
        // shorten this one.
        playerCarStatus = PlayerCarStatus::Idle;
        playerBikeStatus = PlayerBikeStatus::Idle;
        m_approachTime = 0.0f;
    }
    return taken;
}

void DriveVehicle::CarStep() {
    // The references are resolved anew on each step, since the vehicle can disappear between two
    // frames while the hero hangs under its seat.
    CarComponents* car = carComponents.Get();
    sky::Transform* handle = handleTrigger.Get();
    sky::Transform* seat = sitPoint.Get();
    if (!car || !handle || !seat) {
        // The car went away under the hero (removed with its scene part): he stands where he is.
        StepOff();
        gettingOnCar = false;
        playerCarStatus = PlayerCarStatus::Idle;
        return;
    }
    sky::Animator* animator = m_Animator.Get();
    const float t = StateTime();
    const sky::InputSystem& input = GetWorld().System<sky::InputSystem>();
    // The number passed is the value of the stage being entered, so it must match the enum:
    // advance(2.0f) in OpenDoor (1) leads to inCar (2), and advance(5.0f) in Sit (4) leads to
    // OutCar (5).
    auto advance = [&](float status) {
        SetStage(kCarStatus, status);
        playerCarStatus = Next(playerCarStatus);
    };
    switch (playerCarStatus) {
        case PlayerCarStatus::Idle:
            // Runs on each frame of the walk but acts only on the first, when the seat is not yet
            // the hero's parent.
            BoardAt(*seat);
            // This stage ends on arrival and not on clip time, because the sequence's clip is
            // started only afterwards by BeginClips.
            if (Approach(*handle)) {
                BeginClips(kCarStatus, kDriveCar, kDriveCarState);
                PlayDoorSound(true);
                playerCarStatus = PlayerCarStatus::OpenDoor;
            }
            break;
        case PlayerCarStatus::OpenDoor:
            // The end of the clip is tested before the swing. The swing gets the last 40 percent
            // of the clip, and at 300 degrees per second the 45 degrees take 0.15 seconds.
            if (t >= 1.0f)
                advance(2.0f);
            else if (t > 0.6f)
                SwingDoor(door.Get(), kDoorOpen, 300.0f);
            break;
        case PlayerCarStatus::inCar:
            // CarComponents::Update reads this flag and puts the car's own driver out of the seat.
            car->driving = false;
            if (t >= 1.0f) {
                advance(3.0f);
            } else if (t > 0.3f) {
                // The result is ignored: here the clip's end, not the arrival, moves the sequence
                // on.
                Approach(*seat);
            } else {
                // The hero is already a child of the seat, so turning his local rotation to
                // identity lines him up with it before he slides in.
                sky::Transform& hero = GetTransform();
                hero.SetLocalRotation(sky::Quaternion::RotateTowards(hero.LocalRotation(),
                                                                     sky::Quaternion::Identity(),
                                                                     500.0f * DeltaTime()));
            }
            break;
        case PlayerCarStatus::RollDoor:
            if (t >= 1.0f) {
                advance(4.0f);
                PlayDoorSound(false);
            } else if (t > 0.5f) {
                SwingDoor(door.Get(), kDoorShut, 250.0f);
            }
            break;
        case PlayerCarStatus::Sit:
            // Repeated on each seated frame, which keeps the camera on this car and the traffic
            // driver's status at Player.
            TakeTheWheel(car->GetTransform(), car->cameraViewSetting);
            // Waiting for the clip to play once matters in simple mode, where one button means
            // both in and out: a press still held from boarding is not taken as a wish to leave
            // before then.
            if (t >= 1.0f && GameControl::GetOutRequested(input)) {
                advance(5.0f);
                // This must follow TakeTheWheel, which has just written Player in the same frame.
                // The stage has moved on, so the next frame does not overwrite EmptyOn.
                if (AIVehicle* traffic = m_AIVehicle.Get())
                    traffic->vehicleStatus = VehicleStatus::EmptyOn;
                PlayDoorSound(true);
            }
            break;
        case PlayerCarStatus::OutCar:
            // The time windows run in order: the door opens between 0.1 and 0.3 of the clip, and
            // only then does the hero move out to the handle.
            if (t >= 1.0f) {
                advance(6.0f);
            } else if (t > 0.3f) {
                Approach(*handle);
            } else if (t > 0.1f) {
                SwingDoor(door.Get(), kDoorOpen, 250.0f);
            }
            break;
        case PlayerCarStatus::CloseDoor:
            // The view returns to the orbit camera as soon as this stage starts, while the hero
            // still hangs under the seat.
            UseVehicleCamera(false);
            // The hero is released at half of the clip; before that, from 0.2 on, the door swings
            // shut and the drive bool is cleared so the animator can leave the driving state.
            if (t > kCarExitEnd) {
                gettingOnCar = false;
                StepOff();
                PlayDoorSound(false);
                playerCarStatus = PlayerCarStatus::Idle;
            } else if (t > 0.2f) {
                SwingDoor(car->door.Get(), kDoorShut, 250.0f);
                if (animator)
                    animator->SetBool(kDriveCar, false);
            }
            break;
    }
}

// Works like CarStep with fewer stages: there is no door to swing or sound to play, so one clip
// covers the climb on and one the climb off.
void DriveVehicle::BikeStep() {
    BikeComponents* bike = bikeComponents.Get();
    sky::Transform* handle = handleTrigger.Get();
    sky::Transform* seat = sitPoint.Get();
    if (!bike || !handle || !seat) {
        StepOff();
        gettingOnBike = false;
        playerBikeStatus = PlayerBikeStatus::Idle;
        return;
    }
    sky::Animator* animator = m_Animator.Get();
    const float t = StateTime();
    auto advance = [&](float status) {
        SetStage(kBikeStatus, status);
        playerBikeStatus = Next(playerBikeStatus);
    };
    switch (playerBikeStatus) {
        case PlayerBikeStatus::Idle:
            BoardAt(*seat);
            if (Approach(*handle)) {
                BeginClips(kBikeStatus, kDriveBike, kDriveBikeState);
                playerBikeStatus = PlayerBikeStatus::GettingOn;
            }
            break;
        case PlayerBikeStatus::GettingOn:
            // Tells the bike that its own rider no longer has the seat, as CarStep does for a car.
            bike->driving = false;
            if (t >= 1.0f)
                advance(2.0f);
            else if (t > 0.4f)
                Approach(*seat);
            break;
        case PlayerBikeStatus::Sit:
            TakeTheWheel(bike->GetTransform(), bike->cameraViewSetting);
            if (t >= 1.0f && GameControl::GetOutRequested(GetWorld().System<sky::InputSystem>())) {
                advance(3.0f);
                if (AIVehicle* traffic = m_AIVehicle.Get())
                    traffic->vehicleStatus = VehicleStatus::EmptyOn;
            }
            break;
        case PlayerBikeStatus::GettingOff:
            // Getting off and walking to the handle share this stage: the hero moves from 0.4 of
            // the clip and is let go after 0.8.
            UseVehicleCamera(false);
            if (t > kBikeExitEnd) {
                gettingOnBike = false;
                StepOff();
                playerBikeStatus = PlayerBikeStatus::Idle;
            } else if (t > 0.4f) {
                Approach(*handle);
                if (animator)
                    animator->SetBool(kDriveBike, false);
            }
            break;
    }
}

// Each part is checked for null on its own, so a hero who lacks one still has the others switched.
void DriveVehicle::ComponentsStatus(bool active) {
    CharacterComponents& parts = characterComponents;
    if (ThirdPersonUserControl* control = parts.myThirdPersonUserControl.Get())
        control->SetEnabled(active);
    if (ThirdPersonCharacter* body = parts.myThirdPersonCharacter.Get())
        body->SetEnabled(active);
    if (sky::NavMeshObstacle* obstacle = parts.myNavMeshObstacle.Get())
        obstacle->SetEnabled(active);
    if (sky::Collider* collider = parts.myCollider.Get())
        collider->SetEnabled(active);
    if (sky::Rigidbody* body = parts.myRigidbody.Get()) {
        // The body is kinematic while its parent carries it. The velocity is zeroed after physics
        // takes over again, so he starts from rest and not with an old speed.
        body->SetIsKinematic(!active);
        if (active)
            body->SetVelocity(sky::Vector3::Zero());
    }
}

bool DriveVehicle::Approach(const sky::Transform& target) {
    sky::Transform& hero = GetTransform();
    const float dt = DeltaTime();
    // The timer adds up over all calls of one sequence, including the moves to the seat and back,
    // because only TakeVehicle and StepOff zero it.
    m_approachTime += dt;
    const sky::Vector3 position =
        sky::Vector3::MoveTowards(hero.Position(), target.Position(), kApproachSpeed * dt);
    const sky::Quaternion rotation =
        sky::Quaternion::RotateTowards(hero.Rotation(), target.Rotation(), kApproachTurnSpeed * dt);
    // Tests the pose after this frame's move, and both limits must hold. With 0.02 second frames
    // he covers 0.06 metres and 5 degrees a step, so 0.6 metres take 10 frames but a 90 degree
    // turn takes 18, and the turn decides.
    const bool arrived = sky::Vector3::Distance(position, target.Position()) <= kArriveDistance &&
                         sky::Quaternion::Angle(rotation, target.Rotation()) <= kArriveAngle;
    if (arrived || m_approachTime >= kApproachTimeout) {
        // Placing him exactly on the target removes the small remainder that the arrival limits
        // allow, or the whole rest of the way after a timeout.
        hero.SetPositionAndRotation(target.Position(), target.Rotation());
        return true;
    }
    hero.SetPositionAndRotation(position, rotation);
    return false;
}

void DriveVehicle::SwingDoor(sky::Transform* swung, const sky::Vector3& euler, float degreesPerSecond) const {
    if (!swung)
        return;
    // RotateTowards stops at the target, so calling this for more frames than the swing needs just
    // holds the door there.
    swung->SetLocalRotation(sky::Quaternion::RotateTowards(swung->LocalRotation(), sky::Quaternion::Euler(euler),
                                                           degreesPerSecond * DeltaTime()));
}

void DriveVehicle::BoardAt(sky::Transform& seat) {
    sky::Transform& hero = GetTransform();
    // The parent doubles as the mark that boarding has been done, so the walking parts are
    // switched off once and not on each frame.
    if (hero.Parent() != &seat) {
        hero.SetParent(&seat, true);
        ComponentsStatus(false);
    }
}

void DriveVehicle::StepOff() {
    sky::Transform& hero = GetTransform();
    hero.SetParent(nullptr, true);
    ComponentsStatus(true);
    // Keeps only the heading, since the seat may have been tilted: angles of (10, 90, 5) become
    // (0, 90, 0).
    hero.SetRotation(sky::Quaternion::Euler(0.0f, hero.EulerAngles().y, 0.0f));
    UseVehicleCamera(false);
    m_approachTime = 0.0f;
    // Set on each exit, whatever the control mode. Update clears it once the get-in request is no
    // longer there.
    m_waitForRelease = true;
}

void DriveVehicle::TakeTheWheel(sky::Transform& vehicle, const CameraViewSetting& views) {
    const TrafficManager* traffic = TrafficManager::instance.Get();
    // The camera gets its target before UseVehicleCamera enables it, so it does not start on the
    // vehicle followed before.
    if (VehicleCamera* camera = traffic ? traffic->vehicleCamera.Get() : nullptr)
        camera->Follow(vehicle, views);
    UseVehicleCamera(true);
    if (AIVehicle* driver = m_AIVehicle.Get())
        driver->vehicleStatus = VehicleStatus::Player;
}

void DriveVehicle::UseVehicleCamera(bool vehicle) const {
    // The on-screen controls are switched before the traffic manager is looked up, so they change
    // even in a scene that has none.
    if (GameControl* controls = GameControl::manager.Get())
        controls->ShowDrivingControls(vehicle);
    const TrafficManager* traffic = TrafficManager::instance.Get();
    if (!traffic)
        return;
    if (PlayerCamera* orbit = traffic->playerCamera.Get())
        orbit->SetEnabled(!vehicle);
    if (VehicleCamera* camera = traffic->vehicleCamera.Get())
        camera->SetEnabled(vehicle);
}

float DriveVehicle::StateTime() const {
    const sky::Animator* animator = m_Animator.Get();
    // With the fallback of 1 a clip-timed stage ends on its first frame, so a hero without an
    // animator still gets through the sequence, and Sit waits only for the get-out request.
    return animator ? animator->GetCurrentAnimatorStateInfo(kBaseLayer).normalizedTime : 1.0f;
}

void DriveVehicle::BeginClips(int statusHash, int driveHash, int stateHash) {
    RestartState();
    if (sky::Animator* animator = m_Animator.Get()) {
        // The stage number and the bool are set before Play, so that the state starts out on the
        // first stage's clip.
        animator->SetFloat(statusHash, 1.0f);
        animator->SetBool(driveHash, true);
        animator->Play(stateHash, kBaseLayer, 0.0f);
    }
}

void DriveVehicle::SetStage(int statusHash, float status) {
    if (sky::Animator* animator = m_Animator.Get())
        animator->SetFloat(statusHash, status);
    // All stages of a sequence share one animator state, so a new stage number alone would not
    // rewind it. Without the restart the next stage would read a time of 1 or more and end at
    // once.
    RestartState();
}

void DriveVehicle::RestartState() {
    // Asks the animator which state it is in, so the same code serves the car and the bike.
    if (sky::Animator* animator = m_Animator.Get())
        animator->Play(animator->GetCurrentAnimatorStateInfo(kBaseLayer).shortNameHash, kBaseLayer, 0.0f);
}

void DriveVehicle::PlayDoorSound(bool open) const {
    const VehicleControl* control = m_VehicleControl.Get();
    // Silent when the car has no vehicle control or the wanted sound is not set.
    sky::AudioSource* sound = control ? (open ? control->openDoor.Get() : control->closeDoor.Get()) : nullptr;
    if (sound)
        sound->Play();
}

float DriveVehicle::DeltaTime() const {
    return GetWorld().GetTime().DeltaTime();
}

}  // namespace skyline
