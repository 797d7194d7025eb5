#pragma once
// The play scene's dialogs (success, failure, pause, rate) and the in-play interface that steps aside
// whenever one is up: the on-screen controls, the pause button and the control overlay. It plays the dialog
// sounds, freezes play under a dialog (time scale 0) and, on a won level, moves the level index on and
// records the progress. The game manager decides when a dialog is due; the buttons call back here or there.

#include <memory>

#include "platform/scene/Component.h"

namespace sky {
class AudioClip;
class Canvas;
class Text;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class GameDialogs : public sky::Behaviour {
    SKY_COMPONENT(GameDialogs, sky::Behaviour)

public:
    /// Content fields under the names below; operations "ShowUI", "ClearUI", "Dia_Success", "Dia_Failed",
    /// "Dia_Paused", "Dia_Resume", "Dia_Rate", "Dia_TimesUp", "Dia_Restart_Custom", "Btn_Next",
    /// "Btn_Resume", "Btn_Restart", "Btn_Main".
    static void Describe(sky::TypeBuilder<GameDialogs>& t);

    /// The play scene's dialog controller; set when it is created.
    static sky::Ref<GameDialogs> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Hides the in-play interface (controls, pause button, control overlay).
    void ClearUI();
    /// Shows the in-play interface again.
    void ShowUI();
    /// The level is won: success panel, level index and saved progress moved on, play frozen.
    void Dia_Success();
    /// The level is lost: the failure panel, at most once per scene load; play frozen.
    void Dia_Failed();
    /// Pause: the pause panel over frozen play.
    void Dia_Paused();
    /// Back from the pause panel (the game manager has set the time scale to 1).
    void Dia_Resume();
    /// The rate-the-game prompt; play goes on underneath until it is answered.
    void Dia_Rate();
    /// Time is up: the failure panel, whatever came before; no sound.
    void Dia_TimesUp();
    /// Back into play from the failure panel without reloading; a hero who is dead is brought back first
    /// (the scene is reloaded when he cannot be).
    void Dia_Restart_Custom();
    /// A timed objective's clock on the play interface ("1:05"); the text changes once a second.
    void ShowTimeLeft(float seconds);
    /// No clock runs any more: the time left is hidden.
    void HideTimeLeft();
    void Btn_Next();
    void Btn_Resume();
    void Btn_Restart();
    void Btn_Main();

    sky::Ref<sky::GameObject> successPanel;  ///< the level-won dialog
    sky::Ref<sky::GameObject> failedPanel;   ///< the level-lost dialog (also when time runs out)
    sky::Ref<sky::GameObject> pausedPanel;   ///< the pause dialog
    sky::Ref<sky::GameObject> RateUsPanel;   ///< the rate prompt
    sky::Ref<sky::GameObject> GameControls;  ///< the control overlay; may be unset
    sky::Ref<sky::GameObject> GamePlayUI;    ///< the heads-up interface, hidden by the success dialog
    sky::Ref<sky::GameObject> PauseBtn;      ///< the pause button
    sky::Ref<sky::Canvas> mobileControls;    ///< the on-screen sticks and buttons; may be unset
    std::shared_ptr<const sky::AudioClip> lvlComplete;  ///< played when the success dialog opens
    std::shared_ptr<const sky::AudioClip> lvlFail;      ///< played when the failure dialog opens
    std::shared_ptr<const sky::AudioClip> buttonSound;  ///< played by the pause, resume, next, restart, menu steps
    bool diaCalled = false;                             ///< the failure dialog has opened in this scene
    sky::Ref<sky::Text> timeLeftText;  ///< where a timed objective shows its time left; may be unset

private:
    /// Shows a dialog panel with the navigation focus on its first live button.
    void OpenPanel(const sky::Ref<sky::GameObject>& panel);
    void Play(const std::shared_ptr<const sky::AudioClip>& clip);
    void SetTimeScale(float scale);
    void SetGameControlsActive(bool active);
    void StopMainCameraAudio();

    int m_shownSeconds = -1;  ///< the whole seconds timeLeftText shows (-1: none)
};

}  // namespace skyline
