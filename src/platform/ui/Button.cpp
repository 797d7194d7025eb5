/*
 * Turns presses and releases into action lists. Press marks the button as held and runs
 * onPointerDown; Lift ends the hold, runs onPointerUp and, for a click on a button that is still
 * usable, plays the sound and runs onClick. Awake resolves the key and input names, and
 * SetInteractable ends a hold before it disables the button.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenControl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace sky {

namespace {

bool HasPlainButton(const InputBindings& bindings, std::string_view name) {
    return std::any_of(bindings.buttons.begin(), bindings.buttons.end(),
                       [&](const ButtonBinding& button) { return button.name == name; });
}

}  // namespace

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::m_interactable);
    t.Field("normalColor", &Button::m_normalColor);
    t.Field("highlightedColor", &Button::m_highlightedColor);
    t.Field("pressedColor", &Button::m_pressedColor);
    t.Field("disabledColor", &Button::m_disabledColor);
    t.Field(
        "hotkey", &Button::m_hotkey,
        [](const std::string& k) { return k.empty() || KeyCodeFromName(k) != KeyCode::None; },
        "a key name (A..Z, Alpha0..Alpha9, Space, LeftShift, Mouse0...) or \"\"");
    t.Field("inputButton", &Button::m_inputButton);
    t.Field("clickSound", &Button::m_clickSound);
    t.Field("style", &Button::m_style);
    t.Field("cancel", &Button::m_cancel);
    t.Field("onClick", &Button::onClick);
    t.Field("onPointerDown", &Button::onPointerDown);
    t.Field("onPointerUp", &Button::onPointerUp);
    t.Operation("SetInteractable", &Button::SetInteractable);
}

void Button::Awake() {
    m_hotkeyCode = KeyCodeFromName(m_hotkey);
    m_inputButtonId = InputId::Of(m_inputButton);
    if (!m_inputButton.empty() && !HasPlainButton(GetWorld().System<InputSystem>().Bindings(), m_inputButton)) {
        Log::Error(Concat(GetGameObject().Path(), "#Button: inputButton \"", m_inputButton,
                          "\" is no button of the \"input\" settings (expected one of its \"buttons\" names); "
                          "only the hotkey clicks it"));
        m_inputButton.clear();
    }
    // The starting value comes from the field, not through SetInteractable, so an on-screen
    // control on the same object has to be told here.
    if (auto* control = GetComponent<OnScreenControl>())
        control->SetInteractable(m_interactable);
}

void Button::SetInteractable(bool interactable) {
    // A held button is released first, so its onPointerDown is still matched by an onPointerUp,
    // but without a click.
    if (!interactable && m_pressed)
        Lift(false);
    m_interactable = interactable;
    if (auto* control = GetComponent<OnScreenControl>())
        control->SetInteractable(interactable);
}

Color Button::CurrentTint(bool hovered) const {
    // Disabled wins over pressed, and pressed over hovered: a held button under the pointer shows
    // the pressed colour.
    if (!m_interactable)
        return m_disabledColor;
    if (m_pressed)
        return m_pressedColor;
    return hovered ? m_highlightedColor : m_normalColor;
}

void Button::Press() {
    // A second Press during a hold is ignored, so onPointerDown runs once per hold.
    if (!m_interactable || !IsActiveAndEnabled() || m_pressed)
        return;
    m_pressed = true;
    RunAll(onPointerDown, "onPointerDown");
}

void Button::Lift(bool click) {
    if (!m_pressed)
        return;
    // Cleared before the actions run: if one of them disables the button, SetInteractable finds no
    // hold and does not enter Lift again.
    m_pressed = false;
    RunAll(onPointerUp, "onPointerUp");
    // Tested after onPointerUp, whose actions may have disabled or deactivated the button; then no
    // click follows.
    if (!click || !m_interactable || !IsActiveAndEnabled())
        return;
    if (!m_clickSound.empty())
        GetWorld().System<UiSystem>().PlayClickSound(m_clickSound);
    RunAll(onClick, "onClick");
}

void Button::RunAll(const std::vector<UiAction>& actions, const char* event) const {
    if (actions.empty())
        return;
    const std::string source = Concat(GetGameObject().Path(), "#Button ", event);
    for (const UiAction& action : actions)
        action.Run(source);
}

}  // namespace sky
