/*
 * Turns each frame's input into script events by comparing it with what the previous call
 * remembered. Keys and pad axes are written only when they change, mouse motion and wheel only
 * when they are not zero, and pointers by their down, moved and up states. Every call also appends
 * one frame duration, so it has to run once per frame, in order.
 */
#include "platform/input/InputRecorder.h"

namespace sky {

void InputRecorder::RecordFrame(int64_t frame, float deltaTime, const EdgeTracker& keys, Point2 mouseDelta,
                                float wheel, std::span<const float> gamepadAxes,
                                std::span<const Pointer> pointers) {
    // Playback looks durations up by frame number from 0, so they line up with the events when
    // recording starts at frame 0.
    m_script.AddFrameTime(deltaTime);
    InputScriptEvent event;
    event.frame = frame;
    for (int code = 1; code < kKeyCodeCount; ++code) {
        const bool held = keys.Held(static_cast<size_t>(code));
        // Scripts store keys by name, so a code without a name could not be read back and is left
        // out.
        if (held == (m_lastKeys[static_cast<size_t>(code)] != 0) ||
            KeyCodeName(static_cast<KeyCode>(code)).empty()) {
            continue;
        }
        m_lastKeys[static_cast<size_t>(code)] = held;
        InputScriptEvent key = event;
        key.target = ScriptTarget::Key;
        key.key = static_cast<KeyCode>(code);
        // Hold lasts until its Release, whereas Press would schedule a release of its own during
        // playback.
        key.action = held ? ScriptAction::Hold : ScriptAction::Release;
        m_script.Add(key);
    }
    if (mouseDelta.x != 0.0f || mouseDelta.y != 0.0f) {
        InputScriptEvent mouse = event;
        mouse.target = ScriptTarget::Mouse;
        mouse.x = mouseDelta.x;
        mouse.y = mouseDelta.y;
        m_script.Add(mouse);
    }
    if (wheel != 0.0f) {
        InputScriptEvent scroll = event;
        scroll.target = ScriptTarget::Wheel;
        scroll.value = wheel;
        m_script.Add(scroll);
    }
    // Slot 0 is GamepadAxis::None and carries no axis.
    for (size_t axis = 1; axis < gamepadAxes.size() && axis < m_lastGamepad.size(); ++axis) {
        if (gamepadAxes[axis] == m_lastGamepad[axis])
            continue;
        m_lastGamepad[axis] = gamepadAxes[axis];
        InputScriptEvent pad = event;
        pad.target = ScriptTarget::GamepadAxis;
        pad.gamepadAxis = static_cast<GamepadAxis>(axis);
        pad.value = gamepadAxes[axis];
        m_script.Add(pad);
    }
    for (const Pointer& pointer : pointers) {
        const bool moved = pointer.delta.x != 0.0f || pointer.delta.y != 0.0f;
        InputScriptEvent p = event;
        p.target = ScriptTarget::Pointer;
        p.pointer = pointer.id;
        // A tap that starts and ends within one frame keeps both ends. At position 110 with a
        // delta of 10 it becomes down at 100, move to 110, up at 110.
        if (pointer.down) {
            // It went down where it was before this frame's movement.
            const Point2 start = pointer.position - pointer.delta;
            AddPointer(p, ScriptAction::PointerDown, start);
        }
        if (moved)
            AddPointer(p, ScriptAction::PointerMove, pointer.position);
        if (pointer.up)
            AddPointer(p, ScriptAction::PointerUp, pointer.position);
    }
}

void InputRecorder::AddPointer(InputScriptEvent event, ScriptAction action, Point2 position) {
    event.action = action;
    event.x = position.x;
    event.y = position.y;
    m_script.Add(std::move(event));
}

}  // namespace sky
