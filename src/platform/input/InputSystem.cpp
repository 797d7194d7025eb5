#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/InputRecorder.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr const char* kSection = "input";
constexpr const char* kSettingsFile = "content/settings/project.json";

float LargerDeflection(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

bool AnyHeld(const EdgeTracker& keys, const std::vector<KeyCode>& codes) {
    for (KeyCode code : codes) {
        if (keys.Held(static_cast<size_t>(code)))
            return true;
    }
    return false;
}

KeyCode MouseButtonKey(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        case SDL_BUTTON_X1:
            return KeyCode::Mouse3;
        case SDL_BUTTON_X2:
            return KeyCode::Mouse4;
        default:
            return KeyCode::None;
    }
}

float GamepadValue(const AxisBinding& binding, float raw) {
    const float magnitude = std::fabs(raw);
    if (magnitude < binding.dead)
        return 0.0f;
    const float scaled = (magnitude - binding.dead) / (1.0f - binding.dead);
    return std::copysign(scaled, raw) * binding.gamepadScale * (binding.invert ? -1.0f : 1.0f);
}

}  // namespace

InputSystem::InputSystem(World& world) : Subsystem(world), m_onScreen(InputBindings::Defaults()) {
    std::string error;
    if (!InputBindings::Parse(world.Settings().Section(kSection), kSettingsFile, m_bindings, error)) {
        // Start-up validation (ValidateSettings) stops the game before this; tests may still get here.
        Log::Error(Concat(error, " (using the built-in input bindings)"));
        m_bindings = InputBindings::Defaults();
    }
    m_onScreen = OnScreenControls(m_bindings);
    m_axes.resize(m_bindings.axes.size());
    for (size_t i = 0; i < m_bindings.axes.size(); ++i)
        m_axisIndex.emplace(m_bindings.axes[i].id.hash, i);
    m_buttons.Resize(m_bindings.buttons.size());
    m_scriptedButtons.resize(m_bindings.buttons.size(), 0);
    for (size_t i = 0; i < m_bindings.buttons.size(); ++i)
        m_buttonIndex.emplace(m_bindings.buttons[i].id.hash, i);
    m_onScreenKeyAxes.resize(m_bindings.onScreenAxes.size(), 0.0f);
    m_onScreenRamp.resize(m_bindings.onScreenAxes.size(), 0.0f);
    m_onScreenKeyButtons.resize(m_bindings.onScreenButtons.size(), 0);
    m_gamepads.reserve(4);
}

InputSystem::~InputSystem() {
    std::string error;
    if (m_recorder && !StopRecording(error))
        Log::Error(error);
    for (void* pad : m_gamepads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

bool InputSystem::ValidateSettings(const ProjectSettings& settings, std::string& error) {
    InputBindings bindings;
    return InputBindings::Parse(settings.Section(kSection), kSettingsFile, bindings, error);
}

void InputSystem::BeginFrame(float unscaledDeltaTime) {
    // Devices and scripts report raw states; then every value and edge of the frame is computed once.
    BeginPointers();
    PollDevices();
    ApplyScriptEvents(m_injected);
    if (m_script)
        ApplyScriptEvents(*m_script);
    m_keys.Latch();
    UpdateAxes(unscaledDeltaTime);
    UpdateButtons();
    if (m_router)
        m_router->RoutePointers(Pointers());
    UpdateOnScreen(unscaledDeltaTime);
    if (m_recorder) {
        m_recorder->RecordFrame(m_frame, unscaledDeltaTime, m_keys, m_mouseDelta, m_wheel, m_gamepadAxes,
                                Pointers());
    }
    ++m_frame;
    m_time += unscaledDeltaTime;
}

// ---- queries ----

float InputSystem::GetAxis(InputId id) const {
    const auto it = m_axisIndex.find(id.hash);
    if (it != m_axisIndex.end())
        return m_axes[it->second].value;
    ReportUnknown("axis", id, {});
    return 0.0f;
}

float InputSystem::GetAxis(std::string_view name) const {
    const InputId id = InputId::Of(name);
    const auto it = m_axisIndex.find(id.hash);
    if (it != m_axisIndex.end())
        return m_axes[it->second].value;
    ReportUnknown("axis", id, name);
    return 0.0f;
}

int InputSystem::ButtonIndex(InputId id, std::string_view name) const {
    const auto it = m_buttonIndex.find(id.hash);
    if (it != m_buttonIndex.end())
        return static_cast<int>(it->second);
    ReportUnknown("button", id, name);
    return -1;
}

bool InputSystem::GetButton(InputId id) const {
    const int i = ButtonIndex(id, {});
    return i >= 0 && m_buttons.Held(static_cast<size_t>(i));
}
bool InputSystem::GetButton(std::string_view name) const {
    const int i = ButtonIndex(InputId::Of(name), name);
    return i >= 0 && m_buttons.Held(static_cast<size_t>(i));
}
bool InputSystem::GetButtonDown(InputId id) const {
    const int i = ButtonIndex(id, {});
    return i >= 0 && m_buttons.Down(static_cast<size_t>(i));
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    const int i = ButtonIndex(InputId::Of(name), name);
    return i >= 0 && m_buttons.Down(static_cast<size_t>(i));
}
bool InputSystem::GetButtonUp(InputId id) const {
    const int i = ButtonIndex(id, {});
    return i >= 0 && m_buttons.Up(static_cast<size_t>(i));
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    const int i = ButtonIndex(InputId::Of(name), name);
    return i >= 0 && m_buttons.Up(static_cast<size_t>(i));
}

void InputSystem::ReportUnknown(std::string_view kind, InputId id, std::string_view name) const {
    if (!m_reportedUnknown.insert(id.hash).second)
        return;
    const std::string what = name.empty() ? Concat("an id (hash ", id.hash, ")") : Concat("\"", name, "\"");
    Log::Error(Concat("input: no ", kind, " named ", what, " in the \"input\" settings (expected one of the ",
                      kind, " names defined there; names are case-sensitive)"));
}

// ---- values ----

float InputSystem::EvaluateAxis(const AxisBinding& binding, float& rampedKeys, float dt) const {
    const bool positive = AnyHeld(m_keys, binding.positive);
    const bool negative = AnyHeld(m_keys, binding.negative);
    const float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    if (target != 0.0f) {
        if (binding.snap && rampedKeys * target < 0.0f)
            rampedKeys = 0.0f;
        rampedKeys = Mathf::MoveTowards(rampedKeys, target, binding.sensitivity * dt);
    } else {
        rampedKeys = Mathf::MoveTowards(rampedKeys, 0.0f, binding.gravity * dt);
    }
    float value = rampedKeys;
    const bool mouseCounts =
        binding.mouseModifier == KeyCode::None || m_keys.Held(static_cast<size_t>(binding.mouseModifier));
    if (binding.mouse != MouseAxis::None && mouseCounts) {
        const float raw = binding.mouse == MouseAxis::X   ? m_mouseDelta.x
                          : binding.mouse == MouseAxis::Y ? m_mouseDelta.y
                                                          : m_wheel;
        value = LargerDeflection(value, raw * binding.sensitivity * (binding.invert ? -1.0f : 1.0f));
    }
    if (binding.gamepad != GamepadAxis::None) {
        value = LargerDeflection(value,
                                 GamepadValue(binding, m_gamepadAxes[static_cast<size_t>(binding.gamepad)]));
    }
    return value;
}

void InputSystem::UpdateAxes(float dt) {
    for (size_t i = 0; i < m_axes.size(); ++i) {
        AxisState& axis = m_axes[i];
        const float devices = EvaluateAxis(m_bindings.axes[i], axis.keys, dt);
        axis.value = axis.scripted ? *axis.scripted : devices;
    }
}

void InputSystem::UpdateButtons() {
    for (size_t i = 0; i < m_bindings.buttons.size(); ++i) {
        m_buttons.SetRaw(i, m_scriptedButtons[i] != 0 || AnyHeld(m_keys, m_bindings.buttons[i].keys));
    }
    m_buttons.Latch();
}

void InputSystem::UpdateOnScreen(float dt) {
    for (size_t i = 0; i < m_onScreenKeyAxes.size(); ++i) {
        m_onScreenKeyAxes[i] = EvaluateAxis(m_bindings.onScreenAxes[i], m_onScreenRamp[i], dt);
    }
    for (size_t i = 0; i < m_onScreenKeyButtons.size(); ++i) {
        m_onScreenKeyButtons[i] = AnyHeld(m_keys, m_bindings.onScreenButtons[i].keys);
    }
    m_onScreen.Latch(m_onScreenKeyAxes, m_onScreenKeyButtons);
}

// ---- pointers ----

void InputSystem::BeginPointers() {
    size_t kept = 0;
    for (size_t i = 0; i < m_pointerCount; ++i) {
        Pointer pointer = m_pointers[i];
        if (pointer.up) {
            if (pointer.id > 0)
                m_fingers[static_cast<size_t>(pointer.id - 1)] = 0;
            continue;
        }
        pointer.down = false;
        pointer.delta = {};
        m_pointers[kept++] = pointer;
    }
    m_pointerCount = kept;
    m_mouseDelta = {};
    m_wheel = 0.0f;
}

void InputSystem::SetPointer(int id, Point2 position, ScriptAction action) {
    Pointer* pointer = nullptr;
    for (size_t i = 0; i < m_pointerCount; ++i) {
        if (m_pointers[i].id == id)
            pointer = &m_pointers[i];
    }
    if (!pointer) {
        if (action != ScriptAction::PointerDown || m_pointerCount == kMaxPointers)
            return;
        pointer = &m_pointers[m_pointerCount++];
        *pointer = Pointer{id, position, {}, true, false};
        return;
    }
    pointer->delta = pointer->delta + (position - pointer->position);
    pointer->position = position;
    if (action == ScriptAction::PointerUp)
        pointer->up = true;
}

int InputSystem::PointerOfFinger(int64_t finger, bool claim) {
    const int64_t key = finger + 1;  // 0 marks a free slot
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i] == key)
            return static_cast<int>(i) + 1;
    }
    if (!claim)
        return -1;
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i] == 0) {
            m_fingers[i] = key;
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// ---- devices ----

void InputSystem::PollDevices() {
    if (GetWorld().Options().headless || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (!m_devices) {
        // The window exists now: take touches as touches (not as a synthetic mouse) and open the pads.
        m_devices = true;
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(Concat("input: game pads unavailable: ", SDL_GetError()));
        }
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            m_screenSize = {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        if (m_appObserver)
            m_appObserver(event);
        for (const auto& [id, observer] : m_observers)
            observer(event);
    }
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_screenSize = {static_cast<float>(event.window.data1),
                                static_cast<float>(event.window.data2)};
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                m_keys.ReleaseAll();  // keys released while unfocused never send key-up
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0 && event.key.keysym.scancode < static_cast<int>(KeyCode::Mouse0)) {
                m_keys.SetRaw(static_cast<size_t>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            m_keys.SetRaw(static_cast<size_t>(MouseButtonKey(event.button.button)), down);
            const Point2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            m_mousePosition = at;
            if (event.button.button == SDL_BUTTON_LEFT) {
                SetPointer(0, at, down ? ScriptAction::PointerDown : ScriptAction::PointerUp);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            m_mouseDelta = m_mouseDelta + Point2{static_cast<float>(event.motion.xrel),
                                                 static_cast<float>(event.motion.yrel)};
            m_mousePosition = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            SetPointer(0, m_mousePosition, ScriptAction::PointerMove);
            break;
        case SDL_MOUSEWHEEL:
            m_wheel += static_cast<float>(event.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int pointer = PointerOfFinger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (pointer < 0)
                break;
            const Point2 at{event.tfinger.x * m_screenSize.x, event.tfinger.y * m_screenSize.y};
            SetPointer(pointer, at,
                       event.type == SDL_FINGERDOWN ? ScriptAction::PointerDown
                       : event.type == SDL_FINGERUP ? ScriptAction::PointerUp
                                                    : ScriptAction::PointerMove);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
                m_keys.SetRaw(static_cast<size_t>(KeyCode::GamepadSouth) + event.cbutton.button,
                              event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                m_gamepadAxes[static_cast<size_t>(event.caxis.axis) + 1] =
                    std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            }
            break;
        default:
            break;
    }
}

void InputSystem::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        m_gamepads.push_back(pad);
        Log::Info(Concat("input: game pad connected: ", SDL_GameControllerName(pad)));
    } else {
        Log::Warning(Concat("input: game pad ", deviceIndex, " could not be opened: ", SDL_GetError()));
    }
}

void InputSystem::CloseGamepad(int instanceId) {
    std::erase_if(m_gamepads, [&](void* handle) {
        auto* pad = static_cast<SDL_GameController*>(handle);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instanceId)
            return false;
        SDL_GameControllerClose(pad);
        Log::Info("input: game pad disconnected");
        return true;
    });
    m_gamepadAxes = {};
}

void InputSystem::SetCursorLocked(bool locked) {
    m_cursorLocked = locked;
    if (m_devices)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void InputSystem::SetCursorVisible(bool visible) {
    m_cursorVisible = visible;
    if (m_devices)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int InputSystem::AddEventObserver(EventObserver observer) {
    m_observers.emplace_back(m_nextObserverId, std::move(observer));
    return m_nextObserverId++;
}

void InputSystem::RemoveEventObserver(int id) {
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

// ---- scripts ----

void InputSystem::ApplyScriptEvents(InputScript& script) {
    for (const InputScriptEvent& event : script.Due(m_frame, m_time))
        ApplyScriptEvent(event);
}

void InputSystem::ApplyScriptEvent(const InputScriptEvent& event) {
    const bool held = event.action == ScriptAction::Press || event.action == ScriptAction::Hold;
    switch (event.target) {
        case ScriptTarget::Axis:
            if (const auto it = m_axisIndex.find(event.id.hash); it != m_axisIndex.end()) {
                m_axes[it->second].scripted = event.value;
            } else {
                Log::Error(Concat("input: script sets axis \"", event.name,
                                  "\", which the \"input\" settings do not define"));
            }
            break;
        case ScriptTarget::Button:
            if (const auto it = m_buttonIndex.find(event.id.hash); it != m_buttonIndex.end()) {
                m_scriptedButtons[it->second] = held;
            } else {
                Log::Error(Concat("input: script presses button \"", event.name,
                                  "\", which the \"input\" settings do not define"));
            }
            break;
        case ScriptTarget::Key:
            m_keys.SetRaw(static_cast<size_t>(event.key), held);
            break;
        case ScriptTarget::OnScreenAxis:
            m_onScreen.SetScriptedAxis(event.id, event.value);
            break;
        case ScriptTarget::OnScreenButton:
            m_onScreen.SetScriptedButton(event.id, held);
            break;
        case ScriptTarget::Pointer:
            SetPointer(event.pointer, {event.x, event.y}, event.action);
            if (event.pointer == 0)
                m_mousePosition = {event.x, event.y};
            break;
        case ScriptTarget::Mouse:
            m_mouseDelta = m_mouseDelta + Point2{event.x, event.y};
            break;
        case ScriptTarget::Wheel:
            m_wheel += event.value.value_or(0.0f);
            break;
        case ScriptTarget::GamepadAxis:
            m_gamepadAxes[static_cast<size_t>(event.gamepadAxis)] = event.value.value_or(0.0f);
            break;
    }
}

void InputSystem::Inject(InputScriptEvent event) {
    event.frame = m_frame;
    event.time = -1.0;
    m_injected.Add(std::move(event));
}

namespace {

InputScriptEvent NamedEvent(ScriptTarget target, std::string_view name, ScriptAction action) {
    InputScriptEvent event;
    event.target = target;
    event.action = action;
    event.name = std::string(name);
    event.id = InputId::Of(name);
    return event;
}

InputScriptEvent KeyEvent(KeyCode key, ScriptAction action) {
    InputScriptEvent event;
    event.target = ScriptTarget::Key;
    event.action = action;
    event.key = key;
    return event;
}

InputScriptEvent PointerScriptEvent(int pointer, Point2 position, ScriptAction action) {
    InputScriptEvent event;
    event.target = ScriptTarget::Pointer;
    event.action = action;
    event.pointer = pointer;
    event.x = position.x;
    event.y = position.y;
    return event;
}

}  // namespace

void InputSystem::SetAxis(std::string_view name, std::optional<float> value) {
    InputScriptEvent event = NamedEvent(ScriptTarget::Axis, name, ScriptAction::Set);
    event.value = value;
    Inject(std::move(event));
}

void InputSystem::SetOnScreenAxis(std::string_view name, std::optional<float> value) {
    InputScriptEvent event = NamedEvent(ScriptTarget::OnScreenAxis, name, ScriptAction::Set);
    event.value = value;
    Inject(std::move(event));
}

void InputSystem::PressButton(std::string_view name, int frames) {
    InputScriptEvent event = NamedEvent(ScriptTarget::Button, name, ScriptAction::Press);
    event.frames = std::max(frames, 1);
    Inject(std::move(event));
}

void InputSystem::PressOnScreenButton(std::string_view name, int frames) {
    InputScriptEvent event = NamedEvent(ScriptTarget::OnScreenButton, name, ScriptAction::Press);
    event.frames = std::max(frames, 1);
    Inject(std::move(event));
}

void InputSystem::PressKey(KeyCode key, int frames) {
    InputScriptEvent event = KeyEvent(key, ScriptAction::Press);
    event.frames = std::max(frames, 1);
    Inject(std::move(event));
}

void InputSystem::HoldButton(std::string_view name) {
    Inject(NamedEvent(ScriptTarget::Button, name, ScriptAction::Hold));
}
void InputSystem::ReleaseButton(std::string_view name) {
    Inject(NamedEvent(ScriptTarget::Button, name, ScriptAction::Release));
}
void InputSystem::HoldOnScreenButton(std::string_view name) {
    Inject(NamedEvent(ScriptTarget::OnScreenButton, name, ScriptAction::Hold));
}
void InputSystem::ReleaseOnScreenButton(std::string_view name) {
    Inject(NamedEvent(ScriptTarget::OnScreenButton, name, ScriptAction::Release));
}
void InputSystem::HoldKey(KeyCode key) {
    Inject(KeyEvent(key, ScriptAction::Hold));
}
void InputSystem::ReleaseKey(KeyCode key) {
    Inject(KeyEvent(key, ScriptAction::Release));
}
void InputSystem::PointerDown(int pointer, Point2 position) {
    Inject(PointerScriptEvent(pointer, position, ScriptAction::PointerDown));
}
void InputSystem::PointerMove(int pointer, Point2 position) {
    Inject(PointerScriptEvent(pointer, position, ScriptAction::PointerMove));
}
void InputSystem::PointerUp(int pointer, Point2 position) {
    Inject(PointerScriptEvent(pointer, position, ScriptAction::PointerUp));
}

void InputSystem::PlayScript(InputScript script) {
    m_script = std::move(script);
}

float InputSystem::ScriptedFrameTime(float fallback) const {
    return m_script ? m_script->FrameTime(m_frame, fallback) : fallback;
}

void InputSystem::StartRecording(std::string path) {
    m_recorder = std::make_unique<InputRecorder>(std::move(path));
}

bool InputSystem::StopRecording(std::string& error) {
    if (!m_recorder)
        return true;
    const bool ok = m_recorder->Save(error);
    if (ok)
        Log::Info(Concat("input: recorded ", m_recorder->Script().Events().size(), " events to ",
                         m_recorder->Path()));
    m_recorder.reset();
    return ok;
}

}  // namespace sky
