#pragma once
// A clickable widget. A click is a press that lifts over the button (or a tap of its hotkey); it runs the
// `onClick` bindings in order. `onPointerDown` / `onPointerUp` run when a press starts and ends (held
// controls such as pedals). Drawn in the tint of its state: normal, hover, pressed or disabled.
// A non-interactable button takes no clicks; on an object that also carries an on-screen control, the
// button's interactable flag governs both.

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiAction.h"

namespace sky {

template <typename T>
class TypeBuilder;

class Button : public Behaviour {
    SKY_COMPONENT(Button, Behaviour)

public:
    static void Describe(TypeBuilder<Button>& t);

    bool IsInteractable() const { return m_interactable; }
    /// Also switches an on-screen control on the same object; turning it off ends a press without a click.
    void SetInteractable(bool interactable);
    bool IsPressed() const { return m_pressed; }
    /// The key that clicks it from a keyboard (KeyCode::None for none).
    KeyCode Hotkey() const { return m_hotkeyCode; }
    /// The tint of the current state.
    Color CurrentTint(bool hovered) const;

    /// The press hooks, called by the UI system.
    void Press();
    /// Ends a press; `click` says whether it lifted over the button.
    void Lift(bool click);

    void Awake() override;

    std::vector<UiAction> onClick;
    std::vector<UiAction> onPointerDown;
    std::vector<UiAction> onPointerUp;

private:
    void RunAll(const std::vector<UiAction>& actions, const char* event) const;

    bool m_interactable = true;
    Color m_normalColor{1, 1, 1, 1};
    Color m_highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string m_hotkey;      ///< key name in content ("G", "Space"); empty for none
    std::string m_clickSound;  ///< content path handed to the UI system's click-sound hook; empty for none
    KeyCode m_hotkeyCode = KeyCode::None;
    bool m_pressed = false;
};

}  // namespace sky
