#pragma once
// Plain input: named axes and buttons from the "input" section of the project settings, keys, the mouse,
// pointers and the on-screen controls; read through SDL when a window exists, or injected (scripts, tests).
//
// Input flows one way. BeginFrame (step 1 of the frame) has the devices (InputDevices, the SDL side) and the
// injected or scripted events report into one DeviceState, latches the keys, then computes every value and
// edge of the frame once (InputValues); queries return the same answers for the rest of the frame, its fixed
// steps included. Hash names once (InputSystem::AxisId("Horizontal")) and query by id on per-frame paths.
//
// Keyboard axes ramp: towards ±1 at `sensitivity` units per second while a key is held, back to 0 at
// `gravity` per second when released, and (with `snap`) straight to 0 when the opposite key is pressed.
// The defaults (3 and 3) reach full deflection in a third of a second; 1000 makes an axis digital.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/input/DeviceState.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputValues.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerRouter.h"
#include "platform/scene/Subsystem.h"

namespace sky {

class InputRecorder;
class ProjectSettings;

class InputSystem final : public Subsystem {
public:
    /// The most pointers tracked at once: the mouse and ten fingers.
    static constexpr size_t kMaxPointers = DeviceState::kMaxPointers;
    static constexpr size_t kGamepadAxisCount = DeviceState::kGamepadAxisCount;

    explicit InputSystem(World& world);
    ~InputSystem() override;

    /// Checks the "input" section of the settings (start-up: a bad section is a fatal content error).
    static bool ValidateSettings(const ProjectSettings& settings, std::string& error);
    static InputId AxisId(std::string_view name) { return InputId::Of(name); }
    static InputId ButtonId(std::string_view name) { return InputId::Of(name); }

    void BeginFrame(float unscaledDeltaTime) override;

    // Plain input queries. An unknown name reads 0 / false and logs one error naming it.
    float GetAxis(InputId id) const { return m_values.GetAxis(id); }
    float GetAxis(std::string_view name) const { return m_values.GetAxis(InputId::Of(name), name); }
    bool GetButton(InputId id) const { return m_values.GetButton(id); }
    bool GetButton(std::string_view name) const { return m_values.GetButton(InputId::Of(name), name); }
    bool GetButtonDown(InputId id) const { return m_values.GetButtonDown(id); }
    bool GetButtonDown(std::string_view name) const { return m_values.GetButtonDown(InputId::Of(name), name); }
    bool GetButtonUp(InputId id) const { return m_values.GetButtonUp(id); }
    bool GetButtonUp(std::string_view name) const { return m_values.GetButtonUp(InputId::Of(name), name); }
    /// Whether the game has queried this control (a plain axis or button, or an on-screen one) yet.
    bool WasRead(InputId id, bool onScreen) const { return onScreen ? m_onScreen.WasRead(id) : m_values.WasRead(id); }
    bool GetKey(KeyCode key) const { return m_state.keys.Held(static_cast<size_t>(key)); }
    bool GetKeyDown(KeyCode key) const { return m_state.keys.Down(static_cast<size_t>(key)); }
    bool GetKeyUp(KeyCode key) const { return m_state.keys.Up(static_cast<size_t>(key)); }
    /// Mouse pointer position in pixels (origin top-left).
    Point2 MousePosition() const { return m_state.mousePosition; }
    /// Mouse wheel steps of this frame (positive = turned away from the player).
    float MouseWheel() const { return m_state.wheel; }
    /// This frame's pointers (mouse while its left button is down, and fingers).
    std::span<const Pointer> Pointers() const { return m_state.Pointers(); }

    /// Replaces the keys of the plain and on-screen button `name` (see InputValues::SetButtonKeys).
    bool SetButtonKeys(std::string_view name, const std::vector<KeyCode>& keys) {
        return m_values.SetButtonKeys(name, keys);
    }
    /// The dead zone of every game-pad axis, 0..0.99 (a player's option).
    void SetGamepadDeadZone(float dead) { m_values.SetGamepadDeadZone(dead); }
    /// The bindings in force (the settings' "input" section, or the defaults); the UI lists them on F1.
    const InputBindings& Bindings() const { return m_values.Bindings(); }
    /// The on-screen controls (sticks, touch pad, buttons by name).
    OnScreenControls& OnScreen() { return m_onScreen; }
    const OnScreenControls& OnScreen() const { return m_onScreen; }

    // Pointer lock and visibility (also remembered headless, where there is no pointer).
    void SetCursorLocked(bool locked) { m_devices.SetCursorLocked(locked); }
    bool IsCursorLocked() const { return m_devices.IsCursorLocked(); }
    void SetCursorVisible(bool visible) { m_devices.SetCursorVisible(visible); }
    bool IsCursorVisible() const { return m_devices.IsCursorVisible(); }

    /// True once the window was asked to close.
    bool QuitRequested() const { return m_devices.QuitRequested(); }
    /// The drawable area in pixels: the window's size, or 1280 × 720 headless unless set.
    Point2 ScreenSize() const { return m_devices.ScreenSize(); }
    void SetScreenSize(Point2 size) { m_devices.SetScreenSize(size); }

    // SDL events reach observers after input has read them (the window, the UI back end).
    using EventObserver = InputDevices::EventObserver;
    /// The app's observer (the window); replaces the previous one.
    void SetEventObserver(EventObserver observer) { m_devices.SetEventObserver(std::move(observer)); }
    int AddEventObserver(EventObserver observer) { return m_devices.AddEventObserver(std::move(observer)); }
    void RemoveEventObserver(int id) { m_devices.RemoveEventObserver(id); }
    /// Who hit-tests this frame's pointers against widgets (the UI system); null for none.
    void SetPointerRouter(PointerRouter* router) { m_router = router; }

    /// The one entry point of scripted input (tests, tools): the event happens at the start of the next
    /// frame, after the devices were read, as if it were the next frame's event of a playing script.
    void Inject(InputScriptEvent event);
    /// Injected events not yet applied (with the releases of presses still held).
    size_t PendingInjected() const { return m_injected.Events().size(); }
    /// Plays a timeline from the start of the next frame (--input-script). Its recorded frame times are the
    /// frame clock's business (the app's), not input's.
    void PlayScript(InputScript script);
    /// Records every device input from the next frame on; written to `path` by StopRecording or on shutdown.
    void StartRecording(std::string path);
    /// Writes the recording; false with a message naming the file on failure.
    bool StopRecording(std::string& error);

    /// Frames begun so far (the number of the next frame).
    int64_t FrameNumber() const { return m_frame; }

private:
    void ApplyScriptEvents(InputScript& script);
    void ApplyScriptEvent(const InputScriptEvent& event);

    DeviceState m_state;
    InputDevices m_devices;
    InputValues m_values;
    OnScreenControls m_onScreen;
    PointerRouter* m_router = nullptr;

    InputScript m_injected;
    std::optional<InputScript> m_script;
    std::unique_ptr<InputRecorder> m_recorder;
    int64_t m_frame = 0;
    double m_time = 0.0;
};

}  // namespace sky
