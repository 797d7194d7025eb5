/*
 * Translates each call into one InputScriptEvent and injects it into the InputSystem. The helpers
 * in the unnamed namespace fill the fields each kind of event needs: a name and its id for axes
 * and buttons, a key code for keys, a pointer number and position for pointers. The driver keeps
 * no record of what is held, so the test has to pair a Hold call with its Release.
 */
#include "support/InputDriver.h"

#include <algorithm>
#include <string>

namespace sky::test {

namespace {

// The id is derived from the same name as the text, so the two cannot disagree.
InputScriptEvent NamedEvent(ScriptTarget target, std::string_view name, ScriptAction action) {
    InputScriptEvent event;
    event.target = target;
    event.action = action;
    event.name = std::string(name);
    event.id = InputId::Of(name);
    return event;
}

// An empty value is passed on as it is, which is how an axis is cleared; 0 is a value and keeps
// the axis set.
InputScriptEvent AxisEvent(ScriptTarget target, std::string_view name, std::optional<float> value) {
    InputScriptEvent event = NamedEvent(target, name, ScriptAction::Set);
    event.value = value;
    return event;
}

InputScriptEvent PressEvent(ScriptTarget target, std::string_view name, int frames) {
    InputScriptEvent event = NamedEvent(target, name, ScriptAction::Press);
    // A press lasts at least one frame: 0 or -2 becomes 1, while 3 stays 3.
    event.frames = std::max(frames, 1);
    return event;
}

// Serves press, hold and release alike; the last two leave frames at 1.
InputScriptEvent KeyEvent(KeyCode key, ScriptAction action, int frames = 1) {
    InputScriptEvent event;
    event.target = ScriptTarget::Key;
    event.action = action;
    event.key = key;
    event.frames = std::max(frames, 1);
    return event;
}

InputScriptEvent PointerEvent(int pointer, Point2 position, ScriptAction action) {
    InputScriptEvent event;
    event.target = ScriptTarget::Pointer;
    event.action = action;
    event.pointer = pointer;
    event.x = position.x;
    event.y = position.y;
    return event;
}

}  // namespace

void InputDriver::SetAxis(std::string_view name, std::optional<float> value) {
    m_input.Inject(AxisEvent(ScriptTarget::Axis, name, value));
}
// Differs from SetAxis() only in the target, so clearing one sends nothing for the other.
void InputDriver::SetOnScreenAxis(std::string_view name, std::optional<float> value) {
    m_input.Inject(AxisEvent(ScriptTarget::OnScreenAxis, name, value));
}
void InputDriver::PressButton(std::string_view name, int frames) {
    m_input.Inject(PressEvent(ScriptTarget::Button, name, frames));
}
void InputDriver::PressOnScreenButton(std::string_view name, int frames) {
    m_input.Inject(PressEvent(ScriptTarget::OnScreenButton, name, frames));
}
void InputDriver::PressKey(KeyCode key, int frames) {
    m_input.Inject(KeyEvent(key, ScriptAction::Press, frames));
}
void InputDriver::HoldButton(std::string_view name) {
    m_input.Inject(NamedEvent(ScriptTarget::Button, name, ScriptAction::Hold));
}
void InputDriver::ReleaseButton(std::string_view name) {
    m_input.Inject(NamedEvent(ScriptTarget::Button, name, ScriptAction::Release));
}
void InputDriver::HoldOnScreenButton(std::string_view name) {
    m_input.Inject(NamedEvent(ScriptTarget::OnScreenButton, name, ScriptAction::Hold));
}
void InputDriver::ReleaseOnScreenButton(std::string_view name) {
    m_input.Inject(NamedEvent(ScriptTarget::OnScreenButton, name, ScriptAction::Release));
}
void InputDriver::HoldKey(KeyCode key) {
    m_input.Inject(KeyEvent(key, ScriptAction::Hold));
}
void InputDriver::ReleaseKey(KeyCode key) {
    m_input.Inject(KeyEvent(key, ScriptAction::Release));
}
void InputDriver::PointerDown(int pointer, Point2 position) {
    m_input.Inject(PointerEvent(pointer, position, ScriptAction::PointerDown));
}
void InputDriver::PointerMove(int pointer, Point2 position) {
    m_input.Inject(PointerEvent(pointer, position, ScriptAction::PointerMove));
}
// A lift carries a position too, so the event states where the pointer went up.
void InputDriver::PointerUp(int pointer, Point2 position) {
    m_input.Inject(PointerEvent(pointer, position, ScriptAction::PointerUp));
}

}  // namespace sky::test
