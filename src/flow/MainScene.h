#pragma once
// The main menu's controller: its panels (main buttons, level selection, the hero panel, exit, privacy), the
// store and privacy pages, new game and reset, and the loading screen that brings the play scene in.
//
// Loading: one frame after OnOK (or Continue) the play scene is read in the background with activation held
// back; every frame the bar advances by a tenth of the frame's real time (at least 10 s from empty to full,
// also while the game is paused) and the label shows "<size=35>N%</size>"; once the load has reached 0.9
// and the bar is full, the play scene replaces the menu. A load already under way is not started again.
// Button clicks play the audio source of the object named "ButtonClickSound".

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class AsyncOperation;
class Slider;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MainScene : public sky::Behaviour {
    SKY_COMPONENT(MainScene, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<MainScene>& t);

    /// The menu scene's controller; set on creation.
    static sky::Ref<MainScene> instance;
    /// The scene the levels are played in.
    static constexpr const char* kPlayScene = "MainPlayScene";
    /// Build indices: where new game starts (the hero selection) and the play scene.
    static constexpr int kNewGameBuildIndex = 3;
    static constexpr int kPlayBuildIndex = 5;
    /// The bar's fill per second of real time.
    static constexpr float kLoadingBarRate = 0.1f;

    void Awake() override;

    void OnPlayButtonClicked();
    void OnBackToMain();
    void ChangePlayer();
    void OnOkay();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnClickPrivacy();
    void OnClickCross();
    void OnExit();
    void OnClickNo();
    void OnClickYes();
    void OnClickNewGame();
    void OnReset();
    /// Continues from the stored level: the loading screen, and the load it stands for.
    void OnClickContinue();
    void startScene();
    /// A level was chosen (CurrLevelIndex holds it): the loading screen and the load of the play scene.
    void OnOK();

    /// Whether the play scene is being loaded.
    bool IsLoading() const { return m_loading; }

    sky::Ref<sky::GameObject> loading;
    sky::Ref<sky::GameObject> PlayPanel;
    sky::Ref<sky::GameObject> ExitPanel;
    sky::Ref<sky::GameObject> MainMenuPanel;
    sky::Ref<sky::GameObject> LevelSelection;
    sky::Ref<sky::GameObject> PrivacySubPanel;
    sky::Ref<sky::GameObject> Playbtn;
    sky::Ref<sky::GameObject> RateBtn;
    sky::Ref<sky::GameObject> Morebtn;
    sky::Ref<sky::GameObject> ExitBtn;
    sky::Ref<sky::GameObject> PrivacyBtn;
    sky::Ref<sky::Slider> loadingslider;
    sky::Ref<sky::Text> loadingtext;

private:
    void ClickSound();
    void SetMainButtonsShown(bool shown);
    void StartLoading();
    sky::Coroutine LoadPlayScene();
    void ShowLoadingProgress(float value);

    bool m_loading = false;
};

}  // namespace skyline
