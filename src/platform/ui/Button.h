#pragma once
// A clickable widget. A click is a press that lifts over the button (or a tap of its hotkey, or of the named
// input button `inputButton`: a control of the "input" settings, so a player's rebinding moves it too); it
// runs the `onClick` bindings in order. `onPointerDown` / `onPointerUp` run when a press starts and ends (held
// controls such as pedals). Drawn in the tint of its state: normal, hover, pressed or disabled.
// A non-interactable button takes no clicks; on an object that also carries an on-screen control, the
// button's interactable flag governs both.
//
// `style` picks the face: "Tint" multiplies the object's image (or a plain face) by the state's tint;
// "Primary", "Secondary" and "Quiet" draw the game's themed faces (UiTheme) in every state, including the
// keyboard / game-pad focus ring. A "cancel" button is clicked by Escape or the pad's east button while
// its canvas has the navigation focus.

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/input/InputId.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiAction.h"

namespace sky {

template <typename T>
class TypeBuilder;

enum class ButtonStyle { Tint, Primary, Secondary, Quiet };

template <>
struct EnumNames<ButtonStyle> {
    static constexpr std::pair<ButtonStyle, const char*> kValues[] = {{ButtonStyle::Tint, "Tint"},
                                                                      {ButtonStyle::Primary, "Primary"},
                                                                      {ButtonStyle::Secondary, "Secondary"},
                                                                      {ButtonStyle::Quiet, "Quiet"}};
};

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
    /// The plain input button that clicks it ("" for none), and its id.
    const std::string& InputButton() const { return m_inputButton; }
    InputId InputButtonId() const { return m_inputButtonId; }
    /// The tint of the current state.
    Color CurrentTint(bool hovered) const;
    ButtonStyle Style() const { return m_style; }
    void SetStyle(ButtonStyle style) { m_style = style; }
    /// Clicked by the cancel keys (Escape, pad east) while its canvas has the navigation focus.
    bool IsCancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }
    /// Whether keyboard / game-pad navigation rests on it (set by the UI system).
    bool IsFocused() const { return m_focused; }
    void SetFocused(bool focused) { m_focused = focused; }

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
    std::string m_inputButton; ///< a button of the "input" settings ("Pause"); empty for none
    std::string m_clickSound;  ///< content path handed to the UI system's click-sound hook; empty for none
    ButtonStyle m_style = ButtonStyle::Tint;
    bool m_cancel = false;
    KeyCode m_hotkeyCode = KeyCode::None;
    InputId m_inputButtonId{};
    bool m_pressed = false;
    bool m_focused = false;
};

}  // namespace sky
