#pragma once
// The play scene's driving-controls manager: the input control mode that the hero input and the hero camera
// read, the touch driving inputs that the on-screen driving buttons write, and the get-in and get-out
// requests that the hero's vehicle entry reads.
//
// The mode is chosen when the manager is created, first match wins: the mode requested on the command line
// (SetRequestedMode, called by the app for --controls), the "mode" key ("simple" or "touch") of the
// "controls" section of the project settings, the scene's own controlMode field (simple unless the scene says
// otherwise). The player's choice in the options (GameOptions) replaces the last two once the options are
// applied.
//
// Get-in and get-out requests: in simple mode the "GetInVehicle" button (F, or the pad's d-pad up) held
// down asks for both; in touch mode the get-in and get-out buttons set `driving`, each at most once every
// 3 seconds (`drivingTimer`).

#include <optional>
#include <string_view>

#include "platform/input/InputId.h"
#include "platform/scene/Component.h"
#include "vehicles/ControlMode.h"
#include "vehicles/VehicleControl.h"

namespace sky {
class GameObject;
class InputSystem;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class VehicleCamera;

class GameControl : public sky::Behaviour {
    SKY_COMPONENT(GameControl, sky::Behaviour)

public:
    /// Seconds the touch get-in and get-out buttons stay shut after one of them was taken.
    static constexpr float kRequestGate = 3.0f;
    /// The plain button that asks to get in or out in simple mode.
    static constexpr const char* kGetInOutButton = "GetInVehicle";

    /// Content fields: "controlMode", "getInVehicle", "drivingControls", "heroControls", "vehicleCamera",
    /// "drivingTimer";
    /// the driving operations below by name.
    static void Describe(sky::TypeBuilder<GameControl>& t);

    /// The live manager of the current play scene (null when none exists).
    static sky::Ref<GameControl> manager;

    // Touch driving inputs, written by the on-screen driving buttons.
    static float accelFwd;     ///< forward throttle pedal, 0..1
    static float accelBack;    ///< reverse throttle pedal, 0..1
    static float steerAmount;  ///< steering, -1 (left) .. 1 (right)
    static bool shift;         ///< the shift button is held
    static bool brake;         ///< the hand-brake button is held
    static bool driving;       ///< touch mode: the player asked to be in a vehicle (true) or out of it (false)
    static bool jump;          ///< the jump button was pressed (the vehicle controllers consume it)

    /// The mode the hero and the camera read: the manager's, or simple when there is no manager.
    static ControlMode CurrentMode();
    /// Requests a mode for every manager created from now on; nullopt hands the choice back to the settings.
    static void SetRequestedMode(std::optional<ControlMode> mode) { s_requestedMode = mode; }
    /// Whether the command line chose the mode (the player's stored choice then waits for the next run).
    static bool HasRequestedMode() { return s_requestedMode.has_value(); }
    /// Parses "simple" or "touch"; false (and `mode` unchanged) for anything else.
    static bool ParseControlMode(std::string_view text, ControlMode& mode);

    /// Whether the player asks to get in (simple: the get-in button held; touch: `driving`).
    static bool GetInRequested(const sky::InputSystem& input);
    /// Whether the player asks to get out (simple: the get-in button held; touch: not `driving`).
    static bool GetOutRequested(const sky::InputSystem& input);
    /// The player's driving controls this frame, from the plain axes or the touch buttons.
    static DriveInput PlayerDriveInput(const sky::InputSystem& input);

    /// Publishes the manager, picks the mode and clears the touch driving inputs of an earlier scene.
    void Awake() override;
    /// Takes the vehicle camera from the traffic manager.
    void Start() override;
    /// Runs the request gate down to 0.
    void Update() override;
    void OnDestroy() override;

    // The on-screen driving buttons.
    void VehicleAccelForward(float amount) { accelFwd = amount; }
    void VehicleAccelBack(float amount) { accelBack = amount; }
    void VehicleSteer(float amount) { steerAmount = amount; }
    void VehicleHandBrake(bool HBrakeing) { brake = HBrakeing; }
    void VehicleShift(bool Shifting) { shift = Shifting; }
    /// Asks to get in, unless a request was taken less than 3 s ago.
    void GetInVehicle();
    /// Asks to get out, unless a request was taken less than 3 s ago.
    void GetOutVehicle();
    void Jumping() { jump = true; }
    /// The vehicle camera's next view point.
    void CameraSwitch();

    /// Shows or hides the get-in button (null-safe).
    void ShowGetInButton(bool shown);
    /// Shows the driving buttons while the hero sits in a vehicle (in touch mode only), and his own on-screen
    /// controls while he does not.
    void ShowDrivingControls(bool seated);

    /// Which controls the hero and the camera read.
    ControlMode controlMode = ControlMode::simple;
    /// The get-in button, shown while the hero stands at a door handle.
    sky::Ref<sky::GameObject> getInVehicle;
    /// The on-screen driving buttons (pedals, steering, hand brake, view switch, get out).
    sky::Ref<sky::GameObject> drivingControls;
    /// The hero's own on-screen controls (sticks, fight buttons), hidden while he sits in a vehicle.
    sky::Ref<sky::GameObject> heroControls;
    /// The vehicle camera (taken from the traffic manager on the first frame).
    sky::Ref<VehicleCamera> vehicleCamera;
    /// Seconds until the touch request buttons accept another request.
    float drivingTimer = 0.0f;

private:
    void ApplyConfiguredMode();
    static void ClearTouchInputs();

    static std::optional<ControlMode> s_requestedMode;
};

}  // namespace skyline
