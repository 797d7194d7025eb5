#pragma once
// The hero's way into and out of vehicles. Standing at a door handle (a trigger tagged "HandleTrigger") shows
// the get-in button; with the get-in request (GameControl) the hero plays the car's seven-stage sequence or
// the bike's four-stage one, one step per frame:
//
//   car:  Idle → OpenDoor → inCar → RollDoor → Sit (driving) → OutCar → CloseDoor → Idle
//   bike: Idle → GettingOn → Sit (riding) → GettingOff → Idle
//
// The stages advance when the hero's current animation state (layer 0: "Drive Car" or "Drive Bike", a blend
// over "CarStatus" / "BikeStatus") has played once, except the exits, which finish at half (car) and 0.8
// (bike) of their clip. While a sequence runs the hero hangs under the vehicle's seat point with his walking
// parts off, so he moves with the vehicle; while seated the vehicle camera replaces his orbit camera and the
// vehicle's traffic driver hands the wheel to the player.
//
// The walk to the handle at the start ends once the hero stands within kArriveDistance and kArriveAngle of
// it, or after kApproachTimeout seconds (he is then placed there), so an unreachable handle never holds him.
//
// In simple mode one held button asks both to get in and to get out: after an exit the hero gets in again only
// once the button was let go, so a button held a little past a short exit (the bike's) does not put him
// straight back on.

#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Transform.h"
#include "vehicles/CharacterComponents.h"

namespace sky {
class Animator;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class AIVehicle;
class BikeComponents;
class BikeControl;
class CarComponents;
class VehicleControl;

enum class PlayerCarStatus { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6 };
enum class PlayerBikeStatus { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };

}  // namespace skyline

/// Content and dump names of the sequence stages.
template <>
struct sky::EnumNames<skyline::PlayerCarStatus> {
    static constexpr std::pair<skyline::PlayerCarStatus, const char*> kValues[] = {
        {skyline::PlayerCarStatus::Idle, "Idle"},         {skyline::PlayerCarStatus::OpenDoor, "OpenDoor"},
        {skyline::PlayerCarStatus::inCar, "inCar"},       {skyline::PlayerCarStatus::RollDoor, "RollDoor"},
        {skyline::PlayerCarStatus::Sit, "Sit"},           {skyline::PlayerCarStatus::OutCar, "OutCar"},
        {skyline::PlayerCarStatus::CloseDoor, "CloseDoor"}};
};
template <>
struct sky::EnumNames<skyline::PlayerBikeStatus> {
    static constexpr std::pair<skyline::PlayerBikeStatus, const char*> kValues[] = {
        {skyline::PlayerBikeStatus::Idle, "Idle"},
        {skyline::PlayerBikeStatus::GettingOn, "GettingOn"},
        {skyline::PlayerBikeStatus::Sit, "Sit"},
        {skyline::PlayerBikeStatus::GettingOff, "GettingOff"}};
};

namespace skyline {

class DriveVehicle : public sky::Behaviour {
    SKY_COMPONENT(DriveVehicle, sky::Behaviour)

public:
    /// Metres per second the hero walks to a handle or seat.
    static constexpr float kApproachSpeed = 3.0f;
    /// Degrees per second he turns to its heading.
    static constexpr float kApproachTurnSpeed = 250.0f;
    /// The walk to the handle ends this close (metres) ...
    static constexpr float kArriveDistance = 0.03f;
    /// ... and this well turned (degrees) ...
    static constexpr float kArriveAngle = 2.0f;
    /// ... or after this many seconds, when he is placed at the handle.
    static constexpr float kApproachTimeout = 3.0f;
    /// Normalised time of the exit clip at which the car and the bike let the hero go.
    static constexpr float kCarExitEnd = 0.5f;
    static constexpr float kBikeExitEnd = 0.8f;

    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<DriveVehicle>& t);

    /// Takes the hero's animator.
    void Start() override;
    /// One step of the running sequence (or, walking, notes that the get-in request was let go).
    void Update() override;
    /// At a door handle: shows the get-in button and, on the get-in request, starts the vehicle's sequence.
    void OnTriggerStay(sky::Collider& other) override;
    /// Leaving a door handle hides the get-in button.
    void OnTriggerExit(sky::Collider& other) override;
    /// Takes the animation's root motion while a sequence runs (the hero hangs under the seat).
    bool OnAnimatorMove() override;

    /// Switches the hero's walking parts on (walking) or off (in a vehicle).
    void ComponentsStatus(bool active);
    /// True while a car or bike sequence runs.
    bool InVehicle() const { return gettingOnCar || gettingOnBike; }

    CharacterComponents characterComponents;
    PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
    PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
    bool gettingOnCar = false;
    bool gettingOnBike = false;
    sky::Ref<sky::Animator> m_Animator;
    sky::Ref<CarComponents> carComponents;
    sky::Ref<BikeComponents> bikeComponents;
    sky::Ref<AIVehicle> m_AIVehicle;
    sky::Ref<VehicleControl> m_VehicleControl;
    sky::Ref<BikeControl> m_BikeControl;
    sky::Ref<sky::Transform> handleTrigger;
    sky::Ref<sky::Transform> door;
    sky::Ref<sky::Transform> sitPoint;

private:
    void CarStep();
    void BikeStep();
    /// Takes the vehicle whose handle the hero touches; false when the handle belongs to none.
    bool TakeVehicle(sky::Transform& handle);
    /// Walks and turns the hero one frame towards `target`; true once he has arrived (or was placed there).
    bool Approach(const sky::Transform& target);
    /// Turns a door's local rotation towards `euler` at `degreesPerSecond`.
    void SwingDoor(sky::Transform* swung, const sky::Vector3& euler, float degreesPerSecond) const;
    /// Hangs the hero under the seat and switches his walking parts off (the first stage of both sequences).
    void BoardAt(sky::Transform& seat);
    /// Lets the hero go: off the seat, upright, walking parts on, orbit camera back.
    void StepOff();
    /// The vehicle camera on this vehicle's views, the orbit camera off, the player at the wheel.
    void TakeTheWheel(sky::Transform& vehicle, const struct CameraViewSetting& views);
    /// The orbit camera on and the vehicle camera off (or the other way round).
    void UseVehicleCamera(bool vehicle) const;
    /// Normalised time of the hero's current state on layer 0 (1 without an animator: nothing to wait for).
    float StateTime() const;
    /// Plays the current state of layer 0 again from its start.
    void RestartState();
    /// The first clip of a sequence: stage 1, the sequence's bool on, its state played from the start.
    void BeginClips(int statusHash, int driveHash, int stateHash);
    /// The next clip: the stage parameter set and the state restarted.
    void SetStage(int statusHash, float status);
    void PlayDoorSound(bool open) const;
    float DeltaTime() const;

    float m_approachTime = 0.0f;  ///< seconds spent walking to the handle in this sequence
    bool m_waitForRelease = false;  ///< the get-out request still stands: no get-in until it is let go
};

}  // namespace skyline
