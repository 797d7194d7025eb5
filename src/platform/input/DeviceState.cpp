/*
 * Keeps the frame's pointer list and the table that maps device fingers to small pointer ids.
 * BeginFrame clears the last frame's edges, then SetPointer and PointerOfFinger fill in the new
 * frame.
 */
#include "platform/input/DeviceState.h"

namespace sky {

void DeviceState::BeginFrame() {
    size_t kept = 0;
    for (size_t i = 0; i < m_pointerCount; ++i) {
        Pointer pointer = m_pointers[i];
        if (pointer.up) {
            // The finger's slot is freed only here, a frame after the lift, so its id cannot be
            // claimed while the lifted pointer is still listed.
            if (pointer.id > 0)
                m_fingers[static_cast<size_t>(pointer.id - 1)] = 0;
            continue;
        }
        pointer.down = false;
        pointer.delta = {};
        // Compacts in place, keeping the order; kept never passes i, so no unread entry is
        // overwritten.
        m_pointers[kept++] = pointer;
    }
    m_pointerCount = kept;
    mouseDelta = {};
    wheel = 0.0f;
}

void DeviceState::SetPointer(int id, Point2 position, PointerAction action) {
    Pointer* pointer = nullptr;
    for (size_t i = 0; i < m_pointerCount; ++i) {
        if (m_pointers[i].id == id)
            pointer = &m_pointers[i];
    }
    if (!pointer) {
        if (action != PointerAction::Down || m_pointerCount == kMaxPointers)
            return;
        pointer = &m_pointers[m_pointerCount++];
        *pointer = Pointer{id, position, {}, true, false};
        return;
    }
    // Motion adds up over several reports in a frame: 10 to 13 to 18 gives 8.
    pointer->delta = pointer->delta + (position - pointer->position);
    pointer->position = position;
    if (action == PointerAction::Up)
        pointer->up = true;
}

int DeviceState::PointerOfFinger(int64_t finger, bool claim) {
    const int64_t key = finger + 1;  // 0 marks a free slot
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i] == key)
            return static_cast<int>(i) + 1;
    }
    if (!claim)
        return -1;
    // Claiming waits until the whole table was searched, or a finger could take a second slot.
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i] == 0) {
            m_fingers[i] = key;
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

}  // namespace sky
