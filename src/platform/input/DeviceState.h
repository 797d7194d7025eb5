#pragma once
// What the devices report in one frame, before any binding reads it: keys and buttons (keyboard, mouse
// buttons, game-pad buttons), mouse motion and wheel, game-pad axes, and the pointers (mouse and fingers).
// The SDL reader (InputDevices) and scripted input (InputSystem::Inject) both write here; InputValues reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/input/EdgeTracker.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Point2.h"
#include "platform/input/Pointer.h"

namespace sky {

enum class PointerAction { Down, Move, Up };

class DeviceState {
public:
    /// The most pointers tracked at once: the mouse and ten fingers.
    static constexpr size_t kMaxPointers = 11;
    static constexpr size_t kGamepadAxisCount = 7;

    /// Starts a frame: lifted pointers leave, the rest lose their edges; mouse motion and wheel restart at 0.
    void BeginFrame();

    /// A pointer (0 = mouse, 1.. fingers) goes down, moves or lifts. A move or lift of an unknown pointer,
    /// or a press beyond kMaxPointers, is ignored.
    void SetPointer(int id, Point2 position, PointerAction action);
    /// The pointer id of an SDL finger, claiming a free one for a new finger when `claim`; −1 for none.
    int PointerOfFinger(int64_t finger, bool claim);
    std::span<const Pointer> Pointers() const { return {m_pointers.data(), m_pointerCount}; }

    EdgeTracker keys{static_cast<size_t>(kKeyCodeCount)};
    Point2 mouseDelta;
    float wheel = 0.0f;
    Point2 mousePosition;
    std::array<float, kGamepadAxisCount> gamepadAxes{};

private:
    std::array<Pointer, kMaxPointers> m_pointers{};
    size_t m_pointerCount = 0;
    std::array<int64_t, kMaxPointers - 1> m_fingers{};  ///< SDL finger id + 1 of pointer i + 1, 0 when free
};

}  // namespace sky
