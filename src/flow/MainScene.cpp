/*
 * Drives the main menu by showing and hiding panels, and leads from it into play. Awake takes the
 * level to continue from out of the preference store into GlobalScripts::CurrLevelIndex, which new
 * game and reset set back to 0. OnOK and OnClickContinue raise the loading panel and go through
 * StartLoading, which lets one background load run at a time; LoadPlayScene then moves the bar and
 * releases the play scene. OnClickNewGame and startScene load their scenes directly by build index
 * instead.
 */
#include "flow/MainScene.h"

#include <cmath>

#include "ads/Zelk_AdIDs.h"
#include "flow/GlobalScripts.h"
#include "flow/UiPanels.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/services/PageOpener.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace skyline {

sky::Ref<MainScene> MainScene::instance;

void MainScene::Describe(sky::TypeBuilder<MainScene>& t) {
    t.Field("loading", &MainScene::loading);
    t.Field("PlayPanel", &MainScene::PlayPanel);
    t.Field("ExitPanel", &MainScene::ExitPanel);
    t.Field("MainMenuPanel", &MainScene::MainMenuPanel);
    t.Field("LevelSelection", &MainScene::LevelSelection);
    t.Field("PrivacySubPanel", &MainScene::PrivacySubPanel);
    t.Field("Playbtn", &MainScene::Playbtn);
    t.Field("RateBtn", &MainScene::RateBtn);
    t.Field("Morebtn", &MainScene::Morebtn);
    t.Field("ExitBtn", &MainScene::ExitBtn);
    t.Field("PrivacyBtn", &MainScene::PrivacyBtn);
    t.Field("loadingslider", &MainScene::loadingslider);
    t.Field("loadingtext", &MainScene::loadingtext);
    t.Operation("OnPlayButtonClicked", &MainScene::OnPlayButtonClicked);
    t.Operation("OnBackToMain", &MainScene::OnBackToMain);
    t.Operation("ChangePlayer", &MainScene::ChangePlayer);
    t.Operation("OnOkay", &MainScene::OnOkay);
    t.Operation("OnRateButtonClicked", &MainScene::OnRateButtonClicked);
    t.Operation("OnMoreButtonClicked", &MainScene::OnMoreButtonClicked);
    t.Operation("OnClickPrivacy", &MainScene::OnClickPrivacy);
    t.Operation("OnClickCross", &MainScene::OnClickCross);
    t.Operation("OnExit", &MainScene::OnExit);
    t.Operation("OnClickNo", &MainScene::OnClickNo);
    t.Operation("OnClickYes", &MainScene::OnClickYes);
    t.Operation("OnClickNewGame", &MainScene::OnClickNewGame);
    t.Operation("OnReset", &MainScene::OnReset);
    t.Operation("OnClickContinue", &MainScene::OnClickContinue);
    t.Operation("startScene", &MainScene::startScene);
    t.Operation("OnOK", &MainScene::OnOK);
}

// Runs each time the menu's controller is created, so a level index left over from play is
// replaced by the stored one.
void MainScene::Awake() {
    instance = this;
    GlobalScripts::CurrLevelIndex = GlobalScripts::StoredLevelToContinue();
}

void MainScene::OnPlayButtonClicked() {
    UiPanels::Hide(MainMenuPanel);
    UiPanels::Show(LevelSelection);
    ClickSound();
    Zelk_AdIDs::LogEvent("Play");
}

void MainScene::OnBackToMain() {
    UiPanels::Show(MainMenuPanel);
    UiPanels::Hide(LevelSelection);
    ClickSound();
    Zelk_AdIDs::LogEvent("Main");
}

void MainScene::ChangePlayer() {
    UiPanels::Hide(MainMenuPanel);
    UiPanels::Show(PlayPanel);
    ClickSound();
}

void MainScene::OnOkay() {
    UiPanels::Show(MainMenuPanel);
    UiPanels::Hide(PlayPanel);
    ClickSound();
}

void MainScene::OnRateButtonClicked() {
    sky::PageOpener::Default().Open(sky::PageOpener::kStorePage);
    ClickSound();
    Zelk_AdIDs::LogEvent("RateUs");
}

void MainScene::OnMoreButtonClicked() {
    sky::PageOpener::Default().Open(sky::PageOpener::kDeveloperPage);
    ClickSound();
    Zelk_AdIDs::LogEvent("MoreApps");
}

void MainScene::OnClickPrivacy() {
    sky::PageOpener::Default().Open(sky::PageOpener::kPrivacyPage);
    ClickSound();
    // The main buttons go away while the privacy panel is up; OnClickCross brings them back.
    SetMainButtonsShown(false);
    // The panel carries the only way back (its cross), so it comes up with the page.
    UiPanels::Show(PrivacySubPanel);
    Zelk_AdIDs::LogEvent("Privacy");
}

void MainScene::OnClickCross() {
    ClickSound();
    UiPanels::Hide(PrivacySubPanel);
    SetMainButtonsShown(true);
}

void MainScene::OnExit() {
    UiPanels::Show(ExitPanel);
    ClickSound();
    Zelk_AdIDs::LogEvent("EXIT");
}

void MainScene::OnClickNo() {
    ClickSound();
    UiPanels::Hide(ExitPanel);
}

void MainScene::OnClickYes() {
    ClickSound();
    GetWorld().Quit();
}

void MainScene::OnClickNewGame() {
    UiPanels::Show(loading);
    // Time is put back to normal speed, whatever scale was in force when the button was pressed.
    GetWorld().SetTimeScale(1.0f);
    // The stored level and the one in memory are reset together. With the store left alone, the
    // next Awake would bring the old level back; with CurrLevelIndex left alone, the old level
    // would stay current until then.
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    ClickSound();
    GetWorld().Scenes().LoadScene(kNewGameBuildIndex);
}

void MainScene::OnReset() {
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    ClickSound();
}

// No level is set here: CurrLevelIndex still holds what Awake read, or whatever was put there
// since.
void MainScene::OnClickContinue() {
    UiPanels::Hide(MainMenuPanel);
    UiPanels::Show(loading);
    ClickSound();
    StartLoading();
}

void MainScene::startScene() {
    GetWorld().Scenes().LoadScene(kPlayBuildIndex);
}

void MainScene::OnOK() {
    UiPanels::Show(loading);
    UiPanels::Hide(MainMenuPanel);
    UiPanels::Hide(LevelSelection);
    ClickSound();
    StartLoading();
}

void MainScene::ClickSound() {
    // The object is looked up by name at each click; if it or its audio source is missing, the
    // click is silent.
    if (sky::GameObject* sound = GetWorld().Find("ButtonClickSound")) {
        if (auto* source = sound->GetComponent<sky::AudioSource>())
            source->Play();
    }
}

void MainScene::SetMainButtonsShown(bool shown) {
    for (const sky::Ref<sky::GameObject>* button : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn})
        UiPanels::SetShown(*button, shown);
}

void MainScene::StartLoading() {
    if (m_loading)
        return;
    // Set before the coroutine starts, so a second press during its first waiting frame is already
    // turned away.
    m_loading = true;
    StartCoroutine(LoadPlayScene());
}

sky::Coroutine MainScene::LoadPlayScene() {
    ShowLoadingProgress(0.0f);
    // One frame passes before the load begins, which gives the loading panel and its 0% a chance
    // to be drawn.
    co_await sky::NextFrame{};
    std::shared_ptr<sky::AsyncOperation> load = GetWorld().Scenes().LoadSceneAsync(kPlayScene);
    if (!load) {
        sky::Log::Error(sky::Concat("MainScene: the play scene \"", kPlayScene, "\" cannot be loaded"));
        // Clearing the flag lets the player try again. After a load that does start it stays set,
        // since the play scene takes the menu's place.
        m_loading = false;
        co_return;
    }
    // Held back so that a quick load cannot switch scenes while the bar is still filling.
    load->allowSceneActivation = false;
    float bar = 0.0f;
    while (!load->IsDone()) {
        // Unscaled time keeps the bar moving at time scale 0. At 60 frames a second each frame
        // adds about 0.0017, so it takes some 600 frames to fill; the cap makes it stop at exactly
        // 1, which the test below waits for.
        bar = std::min(1.0f, bar + GetWorld().GetTime().unscaledDeltaTime * kLoadingBarRate);
        ShowLoadingProgress(bar);
        if (load->Progress() >= 0.9f && bar >= 1.0f)
            load->allowSceneActivation = true;
        // The loop goes on after activation is allowed, with the bar held at full, until the
        // operation reports that it is done.
        co_await sky::NextFrame{};
    }
}

void MainScene::ShowLoadingProgress(float value) {
    if (sky::Slider* slider = loadingslider.Get())
        slider->SetValue(value);
    // The label is rounded to a whole percent: 0.256 reads 26%, and from 0.995 it reads 100%
    // slightly before the bar is full.
    if (sky::Text* text = loadingtext.Get())
        text->SetText(sky::Concat("<size=35>", std::lround(value * 100.0f), "%</size>"));
}

}  // namespace skyline
