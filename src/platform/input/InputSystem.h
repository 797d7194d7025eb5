#pragma once
// Plain input: keyboard, mouse, game pads (hot-plugged), touch, through SDL when a window exists; named axes
// and buttons from the "input" section of the project settings; scripted input; the on-screen controls.
//
// BeginFrame (step 1 of the frame) reads the devices and due script events, then computes every value and
// edge of the frame once; queries return the same answers for the rest of the frame, its fixed steps
// included. Hash names once (InputSystem::AxisId("Horizontal")) and query by id on per-frame paths.
//
// Keyboard axes ramp: towards ±1 at `sensitivity` units per second while a key is held, back to 0 at
// `gravity` per second when released, and (with `snap`) straight to 0 when the opposite key is pressed.
// The defaults (3 and 3) reach full deflection in a third of a second; 1000 makes an axis digital.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/input/EdgeTracker.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputScript.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerRouter.h"
#include "platform/scene/Subsystem.h"

union SDL_Event;

namespace sky {

class InputRecorder;
class ProjectSettings;

class InputSystem final : public Subsystem {
public:
    /// The most pointers tracked at once: the mouse and ten fingers.
    static constexpr size_t kMaxPointers = 11;
    static constexpr size_t kGamepadAxisCount = 7;

    explicit InputSystem(World& world);
    ~InputSystem() override;

    /// Checks the "input" section of the settings (start-up: a bad section is a fatal content error).
    static bool ValidateSettings(const ProjectSettings& settings, std::string& error);
    static InputId AxisId(std::string_view name) { return InputId::Of(name); }
    static InputId ButtonId(std::string_view name) { return InputId::Of(name); }

    void BeginFrame(float unscaledDeltaTime) override;

    // Plain input queries. An unknown name reads 0 / false and logs one error naming it.
    float GetAxis(InputId id) const;
    float GetAxis(std::string_view name) const;
    bool GetButton(InputId id) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(InputId id) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(InputId id) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetKey(KeyCode key) const { return m_keys.Held(static_cast<size_t>(key)); }
    bool GetKeyDown(KeyCode key) const { return m_keys.Down(static_cast<size_t>(key)); }
    bool GetKeyUp(KeyCode key) const { return m_keys.Up(static_cast<size_t>(key)); }
    /// Mouse pointer position in pixels (origin top-left).
    Point2 MousePosition() const { return m_mousePosition; }
    /// Mouse wheel steps of this frame (positive = turned away from the player).
    float MouseWheel() const { return m_wheel; }
    /// This frame's pointers (mouse while its left button is down, and fingers).
    std::span<const Pointer> Pointers() const { return {m_pointers.data(), m_pointerCount}; }

    /// The bindings in force (the settings' "input" section, or the defaults); the UI lists them on F1.
    const InputBindings& Bindings() const { return m_bindings; }
    /// The on-screen controls (sticks, touch pad, buttons by name).
    OnScreenControls& OnScreen() { return m_onScreen; }
    const OnScreenControls& OnScreen() const { return m_onScreen; }

    // Pointer lock and visibility (also remembered headless, where there is no pointer).
    void SetCursorLocked(bool locked);
    bool IsCursorLocked() const { return m_cursorLocked; }
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return m_cursorVisible; }

    /// True once the window was asked to close.
    bool QuitRequested() const { return m_quitRequested; }
    /// The drawable area in pixels: the window's size, or 1280 × 720 headless unless set.
    Point2 ScreenSize() const { return m_screenSize; }
    void SetScreenSize(Point2 size) { m_screenSize = size; }

    // SDL events reach observers after input has read them (the window, the UI back end).
    using EventObserver = std::function<void(const SDL_Event&)>;
    /// The app's observer (the window); replaces the previous one.
    void SetEventObserver(EventObserver observer) { m_appObserver = std::move(observer); }
    int AddEventObserver(EventObserver observer);
    void RemoveEventObserver(int id);
    /// Who hit-tests this frame's pointers against widgets (the UI system); null for none.
    void SetPointerRouter(PointerRouter* router) { m_router = router; }

    // Scripted input (tests, the headless runner); takes effect at the next BeginFrame.
    /// Sets a plain axis to `value` until cleared (nullopt hands it back to the devices).
    void SetAxis(std::string_view name, std::optional<float> value);
    void SetOnScreenAxis(std::string_view name, std::optional<float> value);
    /// Holds a button or key down for `frames` frames, then releases it.
    void PressButton(std::string_view name, int frames = 1);
    void PressOnScreenButton(std::string_view name, int frames = 1);
    void PressKey(KeyCode key, int frames = 1);
    /// Holds until the matching release.
    void HoldButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    void HoldOnScreenButton(std::string_view name);
    void ReleaseOnScreenButton(std::string_view name);
    void HoldKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// A pointer (0 = mouse, 1.. fingers) goes down, moves or lifts at a screen position.
    void PointerDown(int pointer, Point2 position);
    void PointerMove(int pointer, Point2 position);
    void PointerUp(int pointer, Point2 position);

    /// Plays a timeline from the start of the next frame (--input-script).
    void PlayScript(InputScript script);
    /// The playing script's recorded duration of the coming frame, or `fallback`.
    float ScriptedFrameTime(float fallback) const;
    /// Records every device input from the next frame on; written to `path` by StopRecording or on shutdown.
    void StartRecording(std::string path);
    /// Writes the recording; false with a message naming the file on failure.
    bool StopRecording(std::string& error);

    /// Frames begun so far (the number of the next frame).
    int64_t FrameNumber() const { return m_frame; }

private:
    struct AxisState {
        float keys = 0.0f;  ///< the ramped key value
        float value = 0.0f;
        std::optional<float> scripted;
    };

    void Inject(InputScriptEvent event);
    void ApplyScriptEvents(InputScript& script);
    void ApplyScriptEvent(const InputScriptEvent& event);
    void BeginPointers();
    void PollDevices();
    void HandleEvent(const SDL_Event& event);
    void SetPointer(int id, Point2 position, ScriptAction action);
    int PointerOfFinger(int64_t finger, bool claim);
    float EvaluateAxis(const AxisBinding& binding, float& rampedKeys, float dt) const;
    void UpdateAxes(float dt);
    void UpdateButtons();
    void UpdateOnScreen(float dt);
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(int instanceId);
    /// The index of a button, or −1 after reporting the unknown name once.
    int ButtonIndex(InputId id, std::string_view name) const;
    void ReportUnknown(std::string_view kind, InputId id, std::string_view name) const;

    InputBindings m_bindings;
    bool m_devices = false;  ///< SDL video is up: there is a window to read events from
    EdgeTracker m_keys{static_cast<size_t>(kKeyCodeCount)};
    std::vector<AxisState> m_axes;
    std::unordered_map<uint64_t, size_t> m_axisIndex;
    EdgeTracker m_buttons;
    std::vector<uint8_t> m_scriptedButtons;
    std::unordered_map<uint64_t, size_t> m_buttonIndex;
    OnScreenControls m_onScreen;
    std::vector<float> m_onScreenKeyAxes;
    std::vector<float> m_onScreenRamp;
    std::vector<uint8_t> m_onScreenKeyButtons;

    Point2 m_mouseDelta;
    float m_wheel = 0.0f;
    Point2 m_mousePosition;
    std::array<float, kGamepadAxisCount> m_gamepadAxes{};
    std::array<Pointer, kMaxPointers> m_pointers{};
    size_t m_pointerCount = 0;
    std::vector<void*> m_gamepads;                      ///< open SDL game controllers
    std::array<int64_t, kMaxPointers - 1> m_fingers{};  ///< SDL finger id of pointer i + 1, 0 when free

    InputScript m_injected;
    std::optional<InputScript> m_script;
    std::unique_ptr<InputRecorder> m_recorder;
    int64_t m_frame = 0;
    double m_time = 0.0;

    bool m_cursorLocked = false;
    bool m_cursorVisible = true;
    bool m_quitRequested = false;
    Point2 m_screenSize{1280.0f, 720.0f};
    EventObserver m_appObserver;
    std::vector<std::pair<int, EventObserver>> m_observers;
    int m_nextObserverId = 1;
    PointerRouter* m_router = nullptr;
    mutable std::unordered_set<uint64_t> m_reportedUnknown;
};

}  // namespace sky
