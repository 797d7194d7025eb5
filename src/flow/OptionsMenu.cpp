/*
 * Shows the game's options and the controls' keys as rows of text and changes them at the player's
 * request. Rows and labels are parallel lists matched by index, and a row's name leads to its
 * option through OptionOf. An option change passes through Store, which writes it, applies all
 * options to the world and redraws the values. A key change is spread over frames: Rebind starts a
 * wait, Update polls for a press, and FinishRebinding hands the key to KeyBindings, with
 * SetWaiting keeping the wait and the interface's key capture in step.
 */
#include "flow/OptionsMenu.h"

#include <algorithm>
#include <utility>

#include "flow/UiPanels.h"
#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {

void ShowValue(const sky::Ref<sky::Text>& label, const std::string& value) {
    if (sky::Text* text = label.Get())
        text->SetText(sky::Concat("<size=26>", value, "</size>"));
}

bool IsMouseButton(sky::KeyCode key) {
    return key >= sky::KeyCode::Mouse0 && key <= sky::KeyCode::Mouse4;
}

// What the page calls a key: pad buttons by the short names printed on the usual controller, the mouse by
// its buttons, every other key by its name.
std::string KeyName(sky::KeyCode key) {
    // Indexed by distance from GamepadSouth, so the fifteen names have to follow the order of the
    // key codes up to GamepadDpadRight. The mouse names below depend on the order from Mouse0 to
    // Mouse4 in the same way.
    static constexpr const char* kPadNames[] = {"A",  "B",  "X",  "Y",  "Back",   "Guide",     "Start",      "L3",
                                                "R3", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
    static constexpr const char* kMouseNames[] = {"Left click", "Right click", "Middle click", "Mouse 4", "Mouse 5"};
    if (KeyBindings::IsPadButton(key))
        return kPadNames[static_cast<int>(key) - static_cast<int>(sky::KeyCode::GamepadSouth)];
    if (IsMouseButton(key))
        return kMouseNames[static_cast<int>(key) - static_cast<int>(sky::KeyCode::Mouse0)];
    const std::string_view name = sky::KeyCodeName(key);
    return name.empty() ? "-" : std::string(name);
}

/// The key shown for a control: its keyboard key, else its mouse button.
sky::KeyCode ShownKey(const sky::InputBindings& bindings, const std::string& control) {
    if (const sky::KeyCode key = KeyBindings::KeyOf(bindings, control); key != sky::KeyCode::None)
        return key;
    // Both lists are searched to the end: a plain button without a mouse button does not stop the
    // on-screen one of the same name from supplying it.
    for (const std::vector<sky::ButtonBinding>* list : {&bindings.buttons, &bindings.onScreenButtons}) {
        for (const sky::ButtonBinding& button : *list) {
            const auto mouse = std::find_if(button.keys.begin(), button.keys.end(), IsMouseButton);
            if (button.name == control && mouse != button.keys.end())
                return *mouse;
        }
    }
    return sky::KeyCode::None;
}

}  // namespace

void OptionsMenu::Describe(sky::TypeBuilder<OptionsMenu>& t) {
    t.Field("panel", &OptionsMenu::panel);
    t.Field("pages", &OptionsMenu::pages);
    t.Field("pageMarks", &OptionsMenu::pageMarks);
    t.Field("rows", &OptionsMenu::rows);
    t.Field("rowLabels", &OptionsMenu::rowLabels);
    t.Field("controlsPanel", &OptionsMenu::controlsPanel);
    t.Field("controls", &OptionsMenu::controls);
    t.Field("controlLabels", &OptionsMenu::controlLabels);
    t.Field("padLabels", &OptionsMenu::padLabels);
    t.Field("controlsMessage", &OptionsMenu::controlsMessage);
    t.Operation("Open", &OptionsMenu::Open);
    t.Operation("Close", &OptionsMenu::Close);
    t.Operation("ShowPage", &OptionsMenu::ShowPage);
    t.Operation("Decrease", &OptionsMenu::Decrease);
    t.Operation("Increase", &OptionsMenu::Increase);
    t.Operation("Toggle", &OptionsMenu::Toggle);
    t.Operation("OpenControls", &OptionsMenu::OpenControls);
    t.Operation("CloseControls", &OptionsMenu::CloseControls);
    t.Operation("Rebind", &OptionsMenu::Rebind);
    t.Operation("ResetControls", &OptionsMenu::ResetControls);
}

const GameOptions::Option* OptionsMenu::OptionOf(std::string_view row) {
    for (const GameOptions::Option* option : GameOptions::kAll) {
        const std::string_view key = option->key;
        // Drops everything up to the first dot, so a key "A.B" answers to the row "B". In a key
        // without a dot, find gives npos, adding 1 wraps it to 0, and the whole key is compared.
        if (key.substr(key.find('.') + 1) == row)
            return option;
    }
    return nullptr;
}

std::string OptionsMenu::Format(const GameOptions::Option& option, int value) {
    // Options are recognised by address, so the reference has to be to the GameOptions constant
    // itself; a copy would fall through to the general cases. The named ones are tested first to
    // keep their own words even with a range of 0 to 1.
    if (&option == &GameOptions::kControlMode)
        return value == 1 ? "Touch" : "Simple";
    if (&option == &GameOptions::kLargeText)
        return value == 1 ? "Large" : "Normal";
    if (&option == &GameOptions::kQuality) {
        const GameOptions::QualityPreset* preset = GameOptions::Preset(value);
        // A value that has no preset is shown as Auto.
        return preset ? preset->name : "Auto";
    }
    if (option.minimum == 0 && option.maximum == 1)
        return value == 1 ? "On" : "Off";
    return sky::Concat(value, "%");
}

int OptionsMenu::StepOf(const GameOptions::Option& option) {
    if (&option == &GameOptions::kMouseSensitivity)
        return 25;
    if (&option == &GameOptions::kDeadZone)
        return 5;
    if (&option == &GameOptions::kRenderScale)
        return 10;
    // Wide ranges move in tens and narrow ones by single values: 0 to 100 steps by 10, 0 to 3 by
    // 1.
    return option.maximum - option.minimum >= 100 ? 10 : 1;
}

void OptionsMenu::Start() {
    // The stored keys are put in force before ShowKeys reads the bindings, and the options are
    // applied before their values are shown; otherwise the page could open on outdated text.
    m_keys.Apply(GetWorld().System<sky::InputSystem>(), controls);
    m_options.ApplyTo(GetWorld());
    ShowValues();
    ShowKeys();
    ShowPage(0);
}

// Ends a wait in progress. Update no longer runs on a disabled component, so the interface's keys
// would otherwise stay captured with nothing left to release them.
void OptionsMenu::OnDisable() {
    SetWaiting({});
}

void OptionsMenu::Update() {
    // The frame in which the wait began is skipped, since the press that chose the row may still
    // read as down and would be taken for the new key. A wait begun in frame 120 first looks at
    // the keys in frame 121.
    if (m_rebinding.empty() || GetWorld().GetTime().frameCount <= m_rebindingSince)
        return;
    if (const sky::KeyCode key = PressedKey(); key != sky::KeyCode::None)
        FinishRebinding(key);
}

void OptionsMenu::FinishRebinding(sky::KeyCode key) {
    // Copied first, because SetWaiting clears m_rebinding.
    const std::string control = m_rebinding;
    SetWaiting({});
    // Escape is the way out of the wait and therefore cannot be bound from this page.
    if (key == sky::KeyCode::Escape) {
        ShowMessage("Unchanged.");
    } else if (std::string user = m_keys.Rebind(GetWorld().System<sky::InputSystem>(), control, key); user.empty()) {
        ShowMessage(sky::Concat(control, " is now on ", KeyName(key), "."));
    } else {
        ShowMessage(sky::Concat(KeyName(key), " is taken by ", user, ": not changed."));
    }
    // Redrawn on each outcome, as the row still shows "..." from the wait.
    ShowKeys();
}

// An empty name ends the wait. While one is on, the interface's keys are captured, so that the key
// pressed for a control is not also used to work the menu; without a UI system only the wait
// itself is recorded.
void OptionsMenu::SetWaiting(std::string control) {
    m_rebinding = std::move(control);
    m_rebindingSince = GetWorld().GetTime().frameCount;
    if (sky::UiSystem* ui = GetWorld().FindSystem<sky::UiSystem>())
        ui->SetKeysCaptured(!m_rebinding.empty());
}

sky::KeyCode OptionsMenu::PressedKey() const {
    const sky::InputSystem& input = GetWorld().System<sky::InputSystem>();
    // Codes are tried in ascending order, so of two keys pressed in the same frame the lower code
    // wins. Mouse buttons are of neither kind and are passed over, which leaves the mouse free for
    // the page's own buttons.
    for (int code = 1; code <= static_cast<int>(sky::KeyCode::GamepadDpadRight); ++code) {
        const auto key = static_cast<sky::KeyCode>(code);
        if ((KeyBindings::IsKeyboardKey(key) || KeyBindings::IsPadButton(key)) && input.GetKeyDown(key))
            return key;
    }
    return sky::KeyCode::None;
}

void OptionsMenu::OpenControls() {
    ShowKeys();
    ShowMessage("Choose a control, then press its new key or pad button.");
    UiPanels::Show(controlsPanel);
}

void OptionsMenu::CloseControls() {
    // The page's back button while a key is awaited ends the wait only; the next one closes the page.
    if (!m_rebinding.empty()) {
        SetWaiting({});
        ShowMessage("Unchanged.");
        ShowKeys();
        return;
    }
    UiPanels::Hide(controlsPanel);
}

void OptionsMenu::Rebind(std::string control) {
    // Choosing another control during a wait simply moves the wait to it. The name has been moved
    // away after this line, which is why the message reads m_rebinding.
    SetWaiting(std::move(control));
    ShowMessage(sky::Concat("Press the new key or pad button for ", m_rebinding, " (Esc keeps the old one)."));
    ShowKeys();
}

void OptionsMenu::ResetControls() {
    // The wait ends first, so that a key pressed afterwards is not bound over the restored
    // defaults.
    SetWaiting({});
    m_keys.ResetDefaults(GetWorld().System<sky::InputSystem>());
    ShowMessage("The default keys are back.");
    ShowKeys();
}

void OptionsMenu::ShowKeys() {
    const sky::InputBindings& bindings = GetWorld().System<sky::InputSystem>().Bindings();
    for (size_t i = 0; i < controls.size(); ++i) {
        // Outside a wait m_rebinding is empty and matches no named control. Either label list may
        // be shorter than the controls; the surplus ones just have no label.
        const bool waiting = controls[i] == m_rebinding;
        if (i < controlLabels.size())
            ShowValue(controlLabels[i], waiting ? "..." : KeyName(ShownKey(bindings, controls[i])));
        if (i < padLabels.size()) {
            ShowValue(padLabels[i], waiting ? "..."
                                            : KeyName(KeyBindings::KeyOf(bindings, controls[i],
                                                                         KeyBindings::Kind::Pad)));
        }
    }
}

void OptionsMenu::ShowMessage(const std::string& message) {
    if (sky::Text* text = controlsMessage.Get())
        text->SetText(sky::Concat("<size=22>", message, "</size>"));
}

void OptionsMenu::Open() {
    // Values are read again at each opening, in case an option was changed elsewhere, and the page
    // last looked at comes back.
    ShowValues();
    ShowPage(m_page);
    UiPanels::Show(panel);
}

void OptionsMenu::Close() {
    UiPanels::Hide(panel);
}

void OptionsMenu::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        // A wrong index leaves the current page up. A menu without pages is allowed and stays
        // quiet, since Start asks for page 0 regardless; the test also keeps size() - 1 from
        // wrapping in the message.
        if (!pages.empty())
            sky::Log::Error(sky::Concat("OptionsMenu: there is no page ", index, "; the pages are 0..", pages.size() - 1));
        return;
    }
    m_page = index;
    for (size_t i = 0; i < pages.size(); ++i) {
        UiPanels::SetActive(pages[i], static_cast<int>(i) == index);
        if (i < pageMarks.size())
            UiPanels::SetActive(pageMarks[i], static_cast<int>(i) == index);
    }
}

void OptionsMenu::Step(const std::string& row, int direction) {
    if (const GameOptions::Option* option = OptionOf(row))
        Store(*option, Shown(*option) + direction * StepOf(*option));
    else
        sky::Log::Error(sky::Concat("OptionsMenu: no option is called \"", row, "\""));
}

void OptionsMenu::Toggle(std::string row) {
    const GameOptions::Option* option = OptionOf(row);
    if (!option) {
        sky::Log::Error(sky::Concat("OptionsMenu: no option is called \"", row, "\""));
        return;
    }
    const int value = Shown(*option);
    // Moves up by one and wraps from the maximum to the minimum: a 0 to 1 option flips, and a 0 to
    // 3 option goes 0, 1, 2, 3, 0.
    Store(*option, value >= option->maximum ? option->minimum : value + 1);
}

void OptionsMenu::Store(const GameOptions::Option& option, int value) {
    // Written before it is applied and shown, because the display reads the value back from
    // GameOptions.
    GameOptions::Write(option, value);
    m_options.ApplyTo(GetWorld());
    ShowValues();
}

int OptionsMenu::Shown(const GameOptions::Option& option) const {
    // Until the player has chosen a control mode, the one in force is shown. The first change then
    // starts from what the player sees: with touch in force the row reads "Touch", and a step down
    // asks for 0, "Simple".
    if (&option == &GameOptions::kControlMode && !GameOptions::IsSet(option))
        return GameControl::CurrentMode() == ControlMode::touch ? 1 : 0;
    return GameOptions::Read(option);
}

void OptionsMenu::ShowValues() {
    for (size_t i = 0; i < rows.size() && i < rowLabels.size(); ++i) {
        // A row whose name matches no option keeps the text it has; the error is logged only when
        // someone tries to change it.
        if (const GameOptions::Option* option = OptionOf(rows[i]))
            ShowValue(rowLabels[i], Format(*option, Shown(*option)));
    }
}

}  // namespace skyline
