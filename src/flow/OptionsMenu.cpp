#include "flow/OptionsMenu.h"

#include "flow/UiPanels.h"
#include "platform/core/Log.h"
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
}

void OptionsMenu::Start() {
    ApplyAndShow();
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
