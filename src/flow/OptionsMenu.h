#pragma once
// The options panel, in the main menu and behind the pause dialog: the master volume, the orbit camera's
// mouse sensitivity and pitch direction, and fullscreen. Every change is stored and put in force at once;
// the panel shows the values in force each time it opens. Its back button (also Esc and the pad's B) closes
// it. In a scene with an orbit camera the options are put in force on the first frame too.

#include "flow/GameOptions.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class OptionsMenu : public sky::Behaviour {
    SKY_COMPONENT(OptionsMenu, sky::Behaviour)

public:
    /// Operations: Open, Close, VolumeDown, VolumeUp, SensitivityDown, SensitivityUp, ToggleInvertY,
    /// ToggleFullscreen.
    static void Describe(sky::TypeBuilder<OptionsMenu>& t);

    /// Steps of the volume and sensitivity buttons, in percent.
    static constexpr int kVolumeStep = 10;
    static constexpr int kSensitivityStep = 25;

    void Start() override;

    void Open();
    void Close();
    void VolumeDown() { Change(GameOptions::kMasterVolume, -kVolumeStep); }
    void VolumeUp() { Change(GameOptions::kMasterVolume, kVolumeStep); }
    void SensitivityDown() { Change(GameOptions::kMouseSensitivity, -kSensitivityStep); }
    void SensitivityUp() { Change(GameOptions::kMouseSensitivity, kSensitivityStep); }
    void ToggleInvertY() { Toggle(GameOptions::kInvertY); }
    void ToggleFullscreen() { Toggle(GameOptions::kFullscreen); }

    sky::Ref<sky::GameObject> panel;  ///< the panel shown by Open
    sky::Ref<sky::Text> volumeLabel;
    sky::Ref<sky::Text> sensitivityLabel;
    sky::Ref<sky::Text> invertYLabel;
    sky::Ref<sky::Text> fullscreenLabel;

private:
    void Change(const GameOptions::Option& option, int step);
    void Toggle(const GameOptions::Option& option);
    void ApplyAndShow();
    void ShowValues();

    GameOptions m_options;
};

}  // namespace skyline
