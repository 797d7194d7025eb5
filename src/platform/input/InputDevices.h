#pragma once
// The devices behind input, read through SDL once a window exists: keyboard, mouse, game pads (hot-plugged),
// touch, the window's close and resize events, and the pointer's lock and visibility. The only file of input
// that speaks SDL; everything it reads lands in a DeviceState. Headless, it reads nothing.

#include <functional>
#include <utility>
#include <vector>

#include "platform/input/Point2.h"

union SDL_Event;

namespace sky {

class DeviceState;

class InputDevices {
public:
    using EventObserver = std::function<void(const SDL_Event&)>;

    InputDevices() = default;
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    /// Reads every pending SDL event into `state` (nothing headless or before SDL video is up), then hands
    /// each event to the observers.
    void Poll(bool headless, DeviceState& state);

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

    /// The app's observer (the window); replaces the previous one.
    void SetEventObserver(EventObserver observer) { m_appObserver = std::move(observer); }
    int AddEventObserver(EventObserver observer);
    void RemoveEventObserver(int id);

private:
    void Open();
    void HandleEvent(const SDL_Event& event, DeviceState& state);
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(int instanceId, DeviceState& state);

    bool m_open = false;             ///< SDL video is up: there is a window to read events from
    std::vector<void*> m_gamepads;  ///< open SDL game controllers
    bool m_cursorLocked = false;
    bool m_cursorVisible = true;
    bool m_quitRequested = false;
    Point2 m_screenSize{1280.0f, 720.0f};
    EventObserver m_appObserver;
    std::vector<std::pair<int, EventObserver>> m_observers;
    int m_nextObserverId = 1;
};

}  // namespace sky
