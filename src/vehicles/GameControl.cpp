/*
 * Merges two sources of input, the plain axes and buttons or the on-screen controls, into one set
 * of driving values and get-in and get-out requests. The touch buttons write static fields, and
 * the static query methods read either those or the input system, depending on the live manager's
 * mode. Awake has to run first in a scene, as it publishes the manager, settles the mode and
 * resets the touch state. The timer that Update runs down spaces out the touch requests.
 */
#include "vehicles/GameControl.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleCamera.h"

namespace skyline {

namespace {
constexpr sky::InputId kGetInOut = sky::InputId::Of(GameControl::kGetInOutButton);
constexpr sky::InputId kHorizontal = sky::InputId::Of("Horizontal");
constexpr sky::InputId kVertical = sky::InputId::Of("Vertical");
constexpr sky::InputId kJump = sky::InputId::Of("Jump");
}  // namespace

// These are static and so outlive a scene: Awake resets the touch values, while the requested mode
// is kept for the next manager.
sky::Ref<GameControl> GameControl::manager;
std::optional<ControlMode> GameControl::s_requestedMode;
float GameControl::accelFwd = 0.0f;
float GameControl::accelBack = 0.0f;
float GameControl::steerAmount = 0.0f;
bool GameControl::shift = false;
bool GameControl::brake = false;
bool GameControl::driving = false;
bool GameControl::jump = false;

void GameControl::Describe(sky::TypeBuilder<GameControl>& t) {
    using G = GameControl;
    t.Field("controlMode", &G::controlMode);
    t.Field("getInVehicle", &G::getInVehicle);
    t.Field("drivingControls", &G::drivingControls);
    t.Field("heroControls", &G::heroControls);
    t.Field("vehicleCamera", &G::vehicleCamera);
    t.Field("drivingTimer", &G::drivingTimer);
    t.Operation("VehicleAccelForward", &G::VehicleAccelForward);
    t.Operation("VehicleAccelBack", &G::VehicleAccelBack);
    t.Operation("VehicleSteer", &G::VehicleSteer);
    t.Operation("VehicleHandBrake", &G::VehicleHandBrake);
    t.Operation("VehicleShift", &G::VehicleShift);
    t.Operation("GetInVehicle", &G::GetInVehicle);
    t.Operation("GetOutVehicle", &G::GetOutVehicle);
    t.Operation("Jumping", &G::Jumping);
    t.Operation("CameraSwitch", &G::CameraSwitch);
}

ControlMode GameControl::CurrentMode() {
    const GameControl* live = manager.Get();
    return live ? live->controlMode : ControlMode::simple;
}

bool GameControl::ParseControlMode(std::string_view text, ControlMode& mode) {
    // The match is exact, so "Touch" is refused. The mode is written only on a match, which lets
    // ApplyConfiguredMode pass its own field and keep the old value on failure.
    for (const auto& [value, name] : sky::EnumNames<ControlMode>::kValues) {
        if (text == name) {
            mode = value;
            return true;
        }
    }
    return false;
}

bool GameControl::GetInRequested(const sky::InputSystem& input) {
    // In simple mode this gives the same answer as GetOutRequested, so the caller must know
    // whether the hero is in a vehicle. In touch mode the two are exact opposites.
    return CurrentMode() == ControlMode::touch ? driving : input.GetButton(kGetInOut);
}

bool GameControl::GetOutRequested(const sky::InputSystem& input) {
    return CurrentMode() == ControlMode::touch ? !driving : input.GetButton(kGetInOut);
}

DriveInput GameControl::PlayerDriveInput(const sky::InputSystem& input) {
    if (CurrentMode() == ControlMode::touch)
        return {accelFwd - accelBack, steerAmount, brake};
    return {input.GetAxis(kVertical), input.GetAxis(kHorizontal), input.GetButton(kJump)};
}

void GameControl::Awake() {
    // Clearing the touch values matters most for `driving`: left true by an earlier scene, it
    // would count as a standing request to get in.
    manager = this;
    ApplyConfiguredMode();
    ClearTouchInputs();
}

void GameControl::Start() {
    // Without a traffic manager the camera set in the scene content stays in place.
    if (const TrafficManager* traffic = TrafficManager::instance.Get())
        vehicleCamera = traffic->vehicleCamera;
}

void GameControl::Update() {
    // MoveTowards stops at exactly 0, which is why the request methods can compare the timer with
    // 0.0f.
    drivingTimer = sky::Mathf::MoveTowards(drivingTimer, 0.0f, GetWorld().GetTime().DeltaTime());
}

void GameControl::OnDestroy() {
    // A newer manager may have published itself before this one is destroyed; its reference must
    // survive.
    if (manager == this)
        manager = nullptr;
}

void GameControl::GetInVehicle() {
    // Both requests share one gate, and a press during it is dropped, not queued: after getting
    // in, a get-out press 2 seconds later does nothing, while one after 3 seconds works.
    if (drivingTimer != 0.0f)
        return;
    driving = true;
    drivingTimer = kRequestGate;
}

void GameControl::GetOutVehicle() {
    if (drivingTimer != 0.0f)
        return;
    driving = false;
    drivingTimer = kRequestGate;
}

void GameControl::CameraSwitch() {
    if (VehicleCamera* camera = vehicleCamera.Get())
        camera->NextView();
}

void GameControl::ShowGetInButton(bool shown) {
    if (sky::GameObject* button = getInVehicle.Get())
        button->SetActive(shown);
}

void GameControl::ShowDrivingControls(bool seated) {
    sky::GameObject* buttons = drivingControls.Get();
    const bool shown = seated && controlMode == ControlMode::touch;
    // The seated hero calls this on each frame, so SetActive is called only when the state really
    // changes.
    if (buttons && buttons->ActiveSelf() != shown)
        buttons->SetActive(shown);
    sky::GameObject* own = heroControls.Get();
    // Being active while seated, or inactive while walking, is the wrong state, so equality means
    // a switch is due. Unlike the driving buttons, this does not depend on the mode.
    if (own && own->ActiveSelf() == seated)
        own->SetActive(!seated);
}

void GameControl::ClearTouchInputs() {
    accelFwd = accelBack = steerAmount = 0.0f;
    shift = brake = driving = jump = false;
}

void GameControl::ApplyConfiguredMode() {
    if (s_requestedMode) {
        controlMode = *s_requestedMode;
        return;
    }
    const nlohmann::json& section = GetWorld().Settings().Section("controls");
    // A missing section or key quietly keeps the scene's mode; only a value that is present but
    // unusable is logged below. The key is checked first because indexing a const JSON object with
    // a missing key is undefined.
    if (!section.is_object() || !section.contains("mode"))
        return;
    const nlohmann::json& mode = section["mode"];
    // The type is tested before the conversion, which would throw for a value such as 2.
    if (!mode.is_string() || !ParseControlMode(mode.get<std::string>(), controlMode)) {
        sky::Log::Error(sky::Concat("GameControl: settings section \"controls\": \"mode\" is ", mode.dump(),
                                    ", expected \"simple\" or \"touch\"; keeping ",
                                    controlMode == ControlMode::touch ? "touch" : "simple"));
    }
}

}  // namespace skyline
