#pragma once
// The play scene's referee: the hero's death becomes a failed level, the last objective a won level, and the
// end of the level intro shows the play button. Other components reach it only through `instance`.
//
// Until the in-game dialogs exist, the failure and the success are shown as plain panels (scene objects
// referenced by failurePanel and successPanel) and play is paused under them.

#include "platform/scene/Component.h"

namespace sky {
class Canvas;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class GameManager : public sky::Behaviour {
    SKY_COMPONENT(GameManager, sky::Behaviour)

public:
    /// Content fields: "PlayButton", "MobileControls", "ContinueBtn", "failurePanel", "successPanel",
    /// "CountDeadAI"; operations "StartPlay", "OnFailAfter", "OnFail", "OnSuccessAfter", "OnSuccess".
    static void Describe(sky::TypeBuilder<GameManager>& t);

    /// The current play scene's manager; set when it is created.
    static sky::Ref<GameManager> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The intro is over: shows the play button.
    void StartPlay();
    /// The level is lost: the failure panel appears `time` seconds of game time from now.
    void OnFailAfter(float time);
    /// Hides the on-screen controls and shows the failure panel (reached by a delayed call).
    void OnFail();
    /// The level is won: the success follows one second later; the on-screen controls are switched off.
    void OnSuccessAfter();
    /// The level is won; with NoNext there is no next level (the continue button is hidden).
    void OnSuccessAfter(bool NoNext);
    /// Shows the success panel (reached by a delayed call).
    void OnSuccess();

    sky::Ref<sky::GameObject> PlayButton;    ///< starts play; hidden until the intro is over
    sky::Ref<sky::Canvas> MobileControls;    ///< the on-screen sticks and buttons, switched as a whole
    sky::Ref<sky::GameObject> ContinueBtn;   ///< the next-level button of the success panel
    sky::Ref<sky::GameObject> failurePanel;  ///< shown when the level is lost
    sky::Ref<sky::GameObject> successPanel;  ///< shown when the level is won
    int CountDeadAI = 0;                     ///< enemies killed in the current level

private:
    void SetMobileControls(bool enabled);
    void ShowPanelAndPause(const sky::Ref<sky::GameObject>& panel);
};

}  // namespace skyline
