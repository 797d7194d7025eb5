/*
 * Runs the input step of each frame: the devices, then injected and scripted events, write raw
 * state into one shared DeviceState, from which the plain and on-screen controls are computed.
 * BeginFrame fixes the order of these steps and advances the frame number and clock that script
 * events are matched against. Both event sources go through ApplyScriptEvent, which either changes
 * the raw state or sets an override by name. A recorder, when present, is handed the state of each
 * frame and is saved by StopRecording or the destructor.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Log.h"
#include "platform/input/InputRecorder.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr const char* kSection = "input";
constexpr const char* kSettingsFile = "content/settings/project.json";

InputBindings ReadBindings(const World& world) {
    InputBindings bindings;
    std::string error;
    if (!InputBindings::Parse(world.Settings().Section(kSection), kSettingsFile, bindings, error)) {
        // Start-up validation (ValidateSettings) stops the game before this; tests may still get here.
        Log::Error(Concat(error, " (using the built-in input bindings)"));
        return InputBindings::Defaults();
    }
    return bindings;
}

PointerAction PointerActionOf(ScriptAction action) {
    return action == ScriptAction::PointerDown ? PointerAction::Down
           : action == ScriptAction::PointerUp ? PointerAction::Up
                                               : PointerAction::Move;
}

}  // namespace

// Members initialise in declaration order, so m_values already holds the parsed bindings when
// m_onScreen is built from them.
InputSystem::InputSystem(World& world)
    : Subsystem(world), m_values(ReadBindings(world)), m_onScreen(m_values.Bindings()) {}

InputSystem::~InputSystem() {
    std::string error;
    if (m_recorder && !StopRecording(error))
        Log::Error(error);
}

// Parses the same section as ReadBindings and discards the result; only success and the error text
// matter here.
bool InputSystem::ValidateSettings(const ProjectSettings& settings, std::string& error) {
    InputBindings bindings;
    return InputBindings::Parse(settings.Section(kSection), kSettingsFile, bindings, error);
}

void InputSystem::BeginFrame(float unscaledDeltaTime) {
    // Devices and scripts report raw states; then every value and edge of the frame is computed once.
    m_state.BeginFrame();
    // Polling comes first so that scripted events can overwrite or add to what the devices
    // reported.
    m_devices.Poll(GetWorld().Options().headless, m_state);
    ApplyScriptEvents(m_injected);
    // Injected events are applied once: a spent queue is emptied, or hours of injection (the autoplay
    // pilot's) would keep every event ever sent.
    if (m_injected.Finished())
        m_injected.Clear();
    // The script runs after the injected events, so where both set the same control in one frame,
    // the script's value stands.
    if (m_script)
        ApplyScriptEvents(*m_script);
    // Latching has to follow every raw key change above, or a scripted press would miss this
    // frame's edges; Update then reads the latched keys.
    m_state.keys.Latch();
    m_values.Update(m_state, unscaledDeltaTime);
    if (m_router)
        m_router->RoutePointers(Pointers());
    m_values.UpdateOnScreenKeys(m_state, unscaledDeltaTime);
    m_onScreen.Latch(m_values.OnScreenKeyAxes(), m_values.OnScreenKeyButtons());
    if (m_recorder) {
        m_recorder->RecordFrame(m_frame, unscaledDeltaTime, m_state.keys, m_state.mouseDelta, m_state.wheel,
                                m_state.gamepadAxes, Pointers());
    }
    // The counters advance last, so the first frame matches events at frame 0 and time 0.
    ++m_frame;
    m_time += unscaledDeltaTime;
}

// ---- scripted input ----

void InputSystem::Inject(InputScriptEvent event) {
    // Between frames m_frame is already the number of the next one: after frame 4 it is 5.
    // Clearing the time makes this a frame event.
    event.frame = m_frame;
    event.time = -1.0;
    m_injected.Add(std::move(event));
}

void InputSystem::ApplyScriptEvents(InputScript& script) {
    for (const InputScriptEvent& event : script.Due(m_frame, m_time))
        ApplyScriptEvent(event);
}

void InputSystem::ApplyScriptEvent(const InputScriptEvent& event) {
    // Any action other than Press or Hold counts as letting go, for buttons and keys alike.
    const bool held = event.action == ScriptAction::Press || event.action == ScriptAction::Hold;
    switch (event.target) {
        case ScriptTarget::Axis:
            if (!m_values.SetScriptedAxis(event.id, event.value)) {
                Log::Error(Concat("input: script sets axis \"", event.name,
                                  "\", which the \"input\" settings do not define"));
            }
            break;
        case ScriptTarget::Button:
            if (!m_values.SetScriptedButton(event.id, held)) {
                Log::Error(Concat("input: script presses button \"", event.name,
                                  "\", which the \"input\" settings do not define"));
            }
            break;
        case ScriptTarget::Key:
            m_state.keys.SetRaw(static_cast<size_t>(event.key), held);
            break;
        case ScriptTarget::OnScreenAxis:
            m_onScreen.SetScriptedAxis(event.id, event.value);
            break;
        case ScriptTarget::OnScreenButton:
            m_onScreen.SetScriptedButton(event.id, held);
            break;
        case ScriptTarget::Pointer:
            m_state.SetPointer(event.pointer, {event.x, event.y}, PointerActionOf(event.action));
            // Pointer 0 is the mouse, so its position has to follow for MousePosition to agree
            // with the pointer.
            if (event.pointer == 0)
                m_state.mousePosition = {event.x, event.y};
            break;
        case ScriptTarget::Mouse:
            // Motion accumulates: events of 3 and 4 pixels in one frame add 7 to the device's own
            // movement.
            m_state.mouseDelta = m_state.mouseDelta + Point2{event.x, event.y};
            break;
        case ScriptTarget::Wheel:
            m_state.wheel += event.value.value_or(0.0f);
            break;
        case ScriptTarget::GamepadAxis:
            m_state.gamepadAxes[static_cast<size_t>(event.gamepadAxis)] = event.value.value_or(0.0f);
            break;
    }
}

void InputSystem::PlayScript(InputScript script) {
    m_script = std::move(script);
}

void InputSystem::StartRecording(std::string path) {
    m_recorder = std::make_unique<InputRecorder>(std::move(path));
}

bool InputSystem::StopRecording(std::string& error) {
    // With no recording running there is nothing to write, which counts as success.
    if (!m_recorder)
        return true;
    const bool ok = m_recorder->Save(error);
    if (ok)
        Log::Info(Concat("input: recorded ", m_recorder->Script().Events().size(), " events to ",
                         m_recorder->Path()));
    // The recorder is dropped even when saving failed, so the destructor does not try again.
    m_recorder.reset();
    return ok;
}

}  // namespace sky
