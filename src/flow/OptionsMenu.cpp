#include "flow/OptionsMenu.h"

#include <utility>

#include "flow/UiPanels.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace skyline {

namespace {

void ShowValue(const sky::Ref<sky::Text>& label, const std::string& value) {
    if (sky::Text* text = label.Get())
        text->SetText(sky::Concat("<size=26>", value, "</size>"));
}

std::string OnOff(int value) {
    return value == 1 ? "On" : "Off";
}

}  // namespace

void OptionsMenu::Describe(sky::TypeBuilder<OptionsMenu>& t) {
    t.Field("panel", &OptionsMenu::panel);
    t.Field("volumeLabel", &OptionsMenu::volumeLabel);
    t.Field("sensitivityLabel", &OptionsMenu::sensitivityLabel);
    t.Field("invertYLabel", &OptionsMenu::invertYLabel);
    t.Field("fullscreenLabel", &OptionsMenu::fullscreenLabel);
    t.Operation("Open", &OptionsMenu::Open);
    t.Operation("Close", &OptionsMenu::Close);
    t.Operation("VolumeDown", &OptionsMenu::VolumeDown);
    t.Operation("VolumeUp", &OptionsMenu::VolumeUp);
    t.Operation("SensitivityDown", &OptionsMenu::SensitivityDown);
    t.Operation("SensitivityUp", &OptionsMenu::SensitivityUp);
    t.Operation("ToggleInvertY", &OptionsMenu::ToggleInvertY);
    t.Operation("ToggleFullscreen", &OptionsMenu::ToggleFullscreen);
    t.Field("controlsPanel", &OptionsMenu::controlsPanel);
    t.Field("controls", &OptionsMenu::controls);
    t.Field("controlLabels", &OptionsMenu::controlLabels);
    t.Field("controlsMessage", &OptionsMenu::controlsMessage);
    t.Operation("OpenControls", &OptionsMenu::OpenControls);
    t.Operation("CloseControls", &OptionsMenu::CloseControls);
    t.Operation("Rebind", &OptionsMenu::Rebind);
    t.Operation("ResetControls", &OptionsMenu::ResetControls);
}

void OptionsMenu::Start() {
    m_keys.Apply(GetWorld().System<sky::InputSystem>(), controls);
    ApplyAndShow();
    ShowKeys();
}

void OptionsMenu::Update() {
    if (m_rebinding.empty() || GetWorld().GetTime().frameCount <= m_rebindingSince)
        return;
    const sky::KeyCode key = PressedKey();
    if (key == sky::KeyCode::None)
        return;
    const std::string control = std::exchange(m_rebinding, {});
    if (key == sky::KeyCode::Escape) {
        ShowMessage("Unchanged.");
    } else if (std::string user = m_keys.Rebind(GetWorld().System<sky::InputSystem>(), control, key); user.empty()) {
        ShowMessage(sky::Concat(control, " is now on ", sky::KeyCodeName(key), "."));
    } else {
        ShowMessage(sky::Concat(sky::KeyCodeName(key), " is taken by ", user, ": not changed."));
    }
    ShowKeys();
}

sky::KeyCode OptionsMenu::PressedKey() const {
    const sky::InputSystem& input = GetWorld().System<sky::InputSystem>();
    for (int code = 1; code < static_cast<int>(sky::KeyCode::Mouse0); ++code) {
        if (input.GetKeyDown(static_cast<sky::KeyCode>(code)))
            return static_cast<sky::KeyCode>(code);
    }
    return sky::KeyCode::None;
}

void OptionsMenu::OpenControls() {
    ShowKeys();
    ShowMessage("Choose a control, then press its new key.");
    UiPanels::Show(controlsPanel);
}

void OptionsMenu::CloseControls() {
    // Esc (the page's back button) while a key is awaited ends the wait only; the next one closes the page.
    if (!m_rebinding.empty()) {
        m_rebinding.clear();
        ShowMessage("Unchanged.");
        ShowKeys();
        return;
    }
    UiPanels::Hide(controlsPanel);
}

void OptionsMenu::Rebind(std::string control) {
    m_rebinding = std::move(control);
    m_rebindingSince = GetWorld().GetTime().frameCount;
    ShowMessage(sky::Concat("Press the new key for ", m_rebinding, " (Esc keeps the old one)."));
    ShowKeys();
}

void OptionsMenu::ResetControls() {
    m_rebinding.clear();
    m_keys.ResetDefaults(GetWorld().System<sky::InputSystem>());
    ShowMessage("The default keys are back.");
    ShowKeys();
}

void OptionsMenu::ShowKeys() {
    const sky::InputBindings& bindings = GetWorld().System<sky::InputSystem>().Bindings();
    for (size_t i = 0; i < controls.size() && i < controlLabels.size(); ++i) {
        const std::string_view name = sky::KeyCodeName(KeyBindings::KeyOf(bindings, controls[i]));
        ShowValue(controlLabels[i], controls[i] == m_rebinding ? "..." : name.empty() ? "-" : std::string(name));
    }
}

void OptionsMenu::ShowMessage(const std::string& message) {
    if (sky::Text* text = controlsMessage.Get())
        text->SetText(sky::Concat("<size=22>", message, "</size>"));
}

void OptionsMenu::Open() {
    ShowValues();
    UiPanels::Show(panel);
}

void OptionsMenu::Close() {
    UiPanels::Hide(panel);
}

void OptionsMenu::Change(const GameOptions::Option& option, int step) {
    GameOptions::Write(option, GameOptions::Read(option) + step);
    ApplyAndShow();
}

void OptionsMenu::Toggle(const GameOptions::Option& option) {
    GameOptions::Write(option, GameOptions::Read(option) == 1 ? 0 : 1);
    ApplyAndShow();
}

void OptionsMenu::ApplyAndShow() {
    m_options.ApplyTo(GetWorld());
    ShowValues();
}

void OptionsMenu::ShowValues() {
    ShowValue(volumeLabel, sky::Concat(GameOptions::Read(GameOptions::kMasterVolume), "%"));
    ShowValue(sensitivityLabel, sky::Concat(GameOptions::Read(GameOptions::kMouseSensitivity), "%"));
    ShowValue(invertYLabel, OnOff(GameOptions::Read(GameOptions::kInvertY)));
    ShowValue(fullscreenLabel, OnOff(GameOptions::Read(GameOptions::kFullscreen)));
}

}  // namespace skyline
