#pragma once
// The options panel, in the main menu and behind the pause dialog: the master volume, the orbit camera's
// mouse sensitivity and pitch direction, fullscreen, and a controls page where each named control gets a
// key of the player's choice (press the key; Esc cancels; a key in use elsewhere is refused and the page
// says by what; "reset to defaults" brings the settings' keys back). Every change is stored and put in force at once;
// the panel shows the values in force each time it opens. Its back button (also Esc and the pad's B) closes
// it. In a scene with an orbit camera the options are put in force on the first frame too.

#include <string>
#include <vector>

#include "flow/GameOptions.h"
#include "flow/KeyBindings.h"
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
    /// ToggleFullscreen, OpenControls, CloseControls, Rebind(control name), ResetControls.
    static void Describe(sky::TypeBuilder<OptionsMenu>& t);

    /// Steps of the volume and sensitivity buttons, in percent.
    static constexpr int kVolumeStep = 10;
    static constexpr int kSensitivityStep = 25;

    void Start() override;
    void Update() override;

    void Open();
    void Close();
    void VolumeDown() { Change(GameOptions::kMasterVolume, -kVolumeStep); }
    void VolumeUp() { Change(GameOptions::kMasterVolume, kVolumeStep); }
    void SensitivityDown() { Change(GameOptions::kMouseSensitivity, -kSensitivityStep); }
    void SensitivityUp() { Change(GameOptions::kMouseSensitivity, kSensitivityStep); }
    void ToggleInvertY() { Toggle(GameOptions::kInvertY); }
    void ToggleFullscreen() { Toggle(GameOptions::kFullscreen); }
    void OpenControls();
    void CloseControls();
    /// Waits for the next key press and binds it to `control`.
    void Rebind(std::string control);
    void ResetControls();
    /// The control waiting for its key, or "".
    const std::string& Rebinding() const { return m_rebinding; }

    sky::Ref<sky::GameObject> panel;  ///< the panel shown by Open
    sky::Ref<sky::Text> volumeLabel;
    sky::Ref<sky::Text> sensitivityLabel;
    sky::Ref<sky::Text> invertYLabel;
    sky::Ref<sky::Text> fullscreenLabel;
    sky::Ref<sky::GameObject> controlsPanel;
    std::vector<std::string> controls;            ///< the rebindable controls, by input name
    std::vector<sky::Ref<sky::Text>> controlLabels;  ///< each control's key, in the order of `controls`
    sky::Ref<sky::Text> controlsMessage;          ///< what the last rebinding did

private:
    void Change(const GameOptions::Option& option, int step);
    void Toggle(const GameOptions::Option& option);
    void ApplyAndShow();
    void ShowValues();
    void ShowKeys();
    void ShowMessage(const std::string& message);
    /// The key pressed this frame, if any (keyboard only).
    sky::KeyCode PressedKey() const;

    GameOptions m_options;
    KeyBindings m_keys;
    std::string m_rebinding;
    int64_t m_rebindingSince = -1;  ///< the frame the wait began (its own click does not count)
};

}  // namespace skyline
