#pragma once
// The play scene's referee. It applies the chosen hero's look when the scene is created, shows the play
// button once the intros are over, starts play on its tap, turns a won level into the reward (1000, the
// next level unlocked), the optional rate prompt and the success dialog, turns the hero's death into the
// failure dialog, and carries out the pause, resume, restart, main-menu and next-level buttons. Other
// components reach it only through `instance`.
//
// A level's outcome is final: once it is won a death does not fail it, once it is lost a win does not pay,
// and the delayed calls of an outcome are dropped when the next level starts.

#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace sky {
class Canvas;
class GameObject;
class MannequinRenderer;
class Material;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class GameManager : public sky::Behaviour {
    SKY_COMPONENT(GameManager, sky::Behaviour)

public:
    /// Content fields under the names below; operations "StartPlay", "StartGame", "OnFailAfter", "OnFail",
    /// "OnSuccessAfter" (with or without NoNext), "OnSuccess", "OnTimeUp", "OnSuccessRate", "OnRated",
    /// "OnLater", "OnDeadAI_", "OnTapPause", "OnTapResume", "OnTapRestart", "OnTapMain", "OnTapNext",
    /// "closeCAdds".
    static void Describe(sky::TypeBuilder<GameManager>& t);

    /// The current play scene's manager; set when it is created.
    static sky::Ref<GameManager> instance;

    /// "Next" after this level starts again at level 0.
    static constexpr int kLastLevelReachedByNext = 13;

    /// Kills each level needs for OnDeadAI_ (levels 0 to 19).
    static int KillTarget(int level);
    /// A stored balance with a won level's reward added, held at the largest int rather than wrapped.
    static int RewardedBalance(int balance);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// An intro is over: the play button is shown, once no intro flight or tour is still running.
    void StartPlay();
    /// The play button: play at normal speed, the in-play interface shown, the level's enemies woken.
    void StartGame();
    /// The level is lost: the failure dialog opens `time` seconds of game time from now.
    void OnFailAfter(float time);
    void OnFail();
    /// A timed objective's clock ran out: the level is lost at once and the time-up dialog opens.
    void OnTimeUp();
    /// The level is won: the success follows a second later (the rate prompt first on some levels).
    void OnSuccessAfter();
    /// The level is won; with NoNext it was the last one (no next-level button, the index stays on it).
    void OnSuccessAfter(bool NoNext);
    /// The reward: 1000 to the currency, the next level unlocked, the success dialog.
    void OnSuccess();
    /// The rate prompt instead of the success dialog (reached by a delayed call).
    void OnSuccessRate();
    /// The rate prompt accepted: the store page opens, then the reward.
    void OnRated();
    /// The rate prompt put off: the reward, and one more "later" counted.
    void OnLater();
    /// Wins the level once the kills of this scene reach the level's target exactly.
    void OnDeadAI_();
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void OnTapMain();
    /// The success dialog's next-level button (the level index already names the next level).
    void OnTapNext();
    /// The advertising panel's close button.
    void closeCAdds();

    /// Brings the hero back to full health for more play; false when he is dead and cannot be.
    bool ReviveHero();

    sky::Ref<sky::GameObject> PlayButton;     ///< starts play; hidden until the intro is over
    sky::Ref<sky::GameObject> CAdd;           ///< an advertising panel of the play scene
    sky::Ref<sky::GameObject> Missionhandler; ///< carries the MissionController
    sky::Ref<sky::GameObject> GameControls;   ///< the control overlay
    sky::Ref<sky::Canvas> MobileControls;     ///< the on-screen sticks and buttons, switched as a whole
    int CountDeadAI = 0;                      ///< enemies killed in the current level
    std::vector<std::shared_ptr<sky::Material>> mat;              ///< element 0: what the hero wears
    std::vector<std::shared_ptr<sky::Material>> changematerials;  ///< one look per hero of the carousel
    /// The hero's body, dressed whole in the chosen hero's costume: every part after the torso from
    /// `heroCostumes` (hero h's part p at h × kCostumeParts + p) and the build from `heroThickness`.
    sky::Ref<sky::MannequinRenderer> heroBody;
    std::vector<std::shared_ptr<sky::Material>> heroCostumes;
    std::vector<float> heroThickness;  ///< one per hero; 1 is the first hero's build
    static constexpr int kCostumeParts = 9;  ///< the mannequin's parts, torso to emblem
    sky::Ref<sky::GameObject> ContinueBtn;    ///< the success dialog's next-level button

private:
    enum class Outcome { Open, Won, Lost };

    void ApplyChosenHeroLook();
    void DressHeroBody(int hero);
    void SetMobileControls(bool enabled);
    void SetPauseButton(bool active);
    bool ChooseRatePrompt() const;
    void ScheduleSuccess();
    void ReloadScene();
    class MissionController* Catalogue() const;

    Outcome m_outcome = Outcome::Open;
    bool m_rewarded = false;  ///< the won level has paid
};

}  // namespace skyline
