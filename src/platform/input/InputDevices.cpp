/*
 * Drains SDL's event queue on each poll and turns the events into key, pointer, mouse and game-pad
 * state in the caller's DeviceState. The first poll that finds SDL video running also starts the
 * game-pad subsystem and takes the window's size. An event updates the state before the app's
 * observer sees it, and the registered observers follow in the order they were added. Pads are
 * opened and closed by hot-plug events, and the destructor closes those still held. Cursor lock
 * and visibility are always remembered, but only calls made after the devices are open reach SDL.
 */
#include "platform/input/InputDevices.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/DeviceState.h"

namespace sky {

namespace {

// SDL counts the middle button before the right one, while Mouse1 is right and Mouse2 is middle,
// so the mapping is spelled out instead of computed. A button not listed yields KeyCode::None.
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

// The caller passes only the three finger event types, so whatever is neither down nor up is
// motion.
PointerAction FingerAction(uint32_t type) {
    return type == SDL_FINGERDOWN ? PointerAction::Down
           : type == SDL_FINGERUP ? PointerAction::Up
                                  : PointerAction::Move;
}

}  // namespace

// The handles are owned here, and the class cannot be copied, so no second object closes the same
// pad.
InputDevices::~InputDevices() {
    for (void* pad : m_gamepads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

void InputDevices::Poll(bool headless, DeviceState& state) {
    if (headless || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (!m_open)
        Open();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event, state);
        if (m_appObserver)
            m_appObserver(event);
        // Runs over the live list, so an observer must not add or remove observers from inside its
        // call.
        for (const auto& [id, observer] : m_observers)
            observer(event);
    }
}

// The window exists now: take touches as touches (not as a synthetic mouse) and open the pads.
void InputDevices::Open() {
    // Set before anything can fail, so a missing pad subsystem is reported once and not on every
    // poll.
    m_open = true;
    m_gamepads.reserve(4);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Failure is only logged because keyboard, mouse and touch work without pads. Pads already
    // plugged in are announced by SDL as added devices once the subsystem starts, so they take the
    // same path as hot-plugged ones.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(Concat("input: game pads unavailable: ", SDL_GetError()));
    // Without a current GL window the size keeps its earlier value until a size event arrives.
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        m_screenSize = {static_cast<float>(w), static_cast<float>(h)};
    }
}

void InputDevices::HandleEvent(const SDL_Event& event, DeviceState& state) {
    switch (event.type) {
        case SDL_QUIT:
            m_quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED also covers resizes made by the program, which SDL's RESIZED event
            // leaves out.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_screenSize = {static_cast<float>(event.window.data1),
                                static_cast<float>(event.window.data2)};
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                state.keys.ReleaseAll();  // keys released while unfocused never send key-up
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Scancodes index the key table directly. Codes from Mouse0 up are kept out because
            // those slots belong to mouse and pad buttons. Auto-repeat is dropped, as it is not a
            // new press.
            if (event.key.repeat == 0 && event.key.keysym.scancode < static_cast<int>(KeyCode::Mouse0)) {
                state.keys.SetRaw(static_cast<size_t>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A mouse event made up from a touch would count the same contact twice, since the
            // finger events already report it.
            if (event.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            state.keys.SetRaw(static_cast<size_t>(MouseButtonKey(event.button.button)), down);
            const Point2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            state.mousePosition = at;
            // Only the left button acts as pointer 0; the other buttons are recorded as keys
            // alone.
            if (event.button.button == SDL_BUTTON_LEFT)
                state.SetPointer(0, at, down ? PointerAction::Down : PointerAction::Up);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            // Several motion events can arrive in one poll, so they add up: xrel 3 and then 4
            // gives 7.
            state.mouseDelta = state.mouseDelta + Point2{static_cast<float>(event.motion.xrel),
                                                         static_cast<float>(event.motion.yrel)};
            state.mousePosition = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            state.SetPointer(0, state.mousePosition, PointerAction::Move);
            break;
        case SDL_MOUSEWHEEL:
            state.wheel += static_cast<float>(event.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The flag is true only for a finger going down. A negative result means the finger
            // has no pointer, and its event is skipped.
            const int pointer = state.PointerOfFinger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (pointer < 0)
                break;
            // SDL gives touch positions as fractions of the window, so 0.5 across a 1280 pixel
            // window becomes 640.
            const Point2 at{event.tfinger.x * m_screenSize.x, event.tfinger.y * m_screenSize.y};
            state.SetPointer(pointer, at, FingerAction(event.type));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, but in a removed event it is an
            // instance id, so the two handlers cannot share a lookup.
            OpenGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(event.cdevice.which, state);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Pad buttons are mapped by offset, so the key codes from GamepadSouth on must follow
            // SDL's button order up to DPAD_RIGHT. Later SDL buttons are ignored.
            if (event.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
                state.keys.SetRaw(static_cast<size_t>(KeyCode::GamepadSouth) + event.cbutton.button,
                                  event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                // Slot 0 stands for GamepadAxis::None, so SDL axis 0 goes to slot 1. A raw −32768
                // divides to slightly below −1, hence the clamp. The pads share these slots, so
                // the latest motion wins.
                state.gamepadAxes[static_cast<size_t>(event.caxis.axis) + 1] =
                    std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            }
            break;
        default:
            break;
    }
}

void InputDevices::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        m_gamepads.push_back(pad);
        Log::Info(Concat("input: game pad connected: ", SDL_GameControllerName(pad)));
    } else {
        Log::Warning(Concat("input: game pad ", deviceIndex, " could not be opened: ", SDL_GetError()));
    }
}

void InputDevices::CloseGamepad(int instanceId, DeviceState& state) {
    std::erase_if(m_gamepads, [&](void* handle) {
        auto* pad = static_cast<SDL_GameController*>(handle);
        // Matches on the instance id, which stays with a pad while it is connected. The handle is
        // closed here, just before its entry is erased.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instanceId)
            return false;
        SDL_GameControllerClose(pad);
        Log::Info("input: game pad disconnected");
        return true;
    });
    // An unplugged pad sends no motion back to centre, so its last tilt would otherwise stick.
    // Another pad's axes return with its next motion event.
    state.gamepadAxes = {};
}

void InputDevices::SetCursorLocked(bool locked) {
    m_cursorLocked = locked;
    if (m_open)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void InputDevices::SetCursorVisible(bool visible) {
    m_cursorVisible = visible;
    if (m_open)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Ids start at 1 and are not reused, so removing with an old id finds nothing and has no effect.
int InputDevices::AddEventObserver(EventObserver observer) {
    m_observers.emplace_back(m_nextObserverId, std::move(observer));
    return m_nextObserverId++;
}

void InputDevices::RemoveEventObserver(int id) {
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace sky
