/*
 * Opens and closes the level's dialogs and keeps the play controls, sounds and world time scale in
 * step with them. The dialogs that end or pause play hide the controls through ClearUI, show their
 * panel through OpenPanel and set the time scale to 0; the resume, next and restart paths undo
 * parts of this. A static instance, set in Awake and cleared in OnDestroy, gives access to the
 * live object. Panels, sounds and controls are optional, and an unset one is skipped.
 */
#include "flow/GameDialogs.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace skyline {

namespace {
void SetActiveIfSet(const sky::Ref<sky::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

/// The first button of `panel` (in the order the panel lists them) that can be clicked now.
sky::Button* FirstLiveButton(sky::GameObject& panel) {
    std::vector<sky::Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    for (sky::Button* button : buttons) {
        if (button->IsActiveAndEnabled() && button->IsInteractable())
            return button;
    }
    return nullptr;
}
}  // namespace

sky::Ref<GameDialogs> GameDialogs::instance;

void GameDialogs::Describe(sky::TypeBuilder<GameDialogs>& t) {
    using D = GameDialogs;
    t.Field("successPanel", &D::successPanel);
    t.Field("failedPanel", &D::failedPanel);
    t.Field("pausedPanel", &D::pausedPanel);
    t.Field("RateUsPanel", &D::RateUsPanel);
    t.Field("GameControls", &D::GameControls);
    t.Field("GamePlayUI", &D::GamePlayUI);
    t.Field("PauseBtn", &D::PauseBtn);
    t.Field("mobileControls", &D::mobileControls);
    t.Field("lvlComplete", &D::lvlComplete);
    t.Field("lvlFail", &D::lvlFail);
    t.Field("buttonSound", &D::buttonSound);
    t.Field("diaCalled", &D::diaCalled);
    t.Field("timeLeftText", &D::timeLeftText);
    t.Operation("ShowUI", &D::ShowUI);
    t.Operation("ClearUI", &D::ClearUI);
    t.Operation("Dia_Success", &D::Dia_Success);
    t.Operation("Dia_Failed", &D::Dia_Failed);
    t.Operation("Dia_Paused", &D::Dia_Paused);
    t.Operation("Dia_Resume", &D::Dia_Resume);
    t.Operation("Dia_Rate", &D::Dia_Rate);
    t.Operation("Dia_TimesUp", &D::Dia_TimesUp);
    t.Operation("Dia_Restart_Custom", &D::Dia_Restart_Custom);
    t.Operation("Btn_Next", &D::Btn_Next);
    t.Operation("Btn_Resume", &D::Btn_Resume);
    t.Operation("Btn_Restart", &D::Btn_Restart);
    t.Operation("Btn_Main", &D::Btn_Main);
}

void GameDialogs::Awake() {
    instance = this;
}

void GameDialogs::Start() {
    diaCalled = false;
}

void GameDialogs::OnDestroy() {
    // Another dialogs object may already have taken over the instance in its Awake; clearing it
    // then would lose the live one.
    if (instance == this)
        instance = nullptr;
}

// GamePlayUI is left alone here; Dia_Success hides it separately.
void GameDialogs::ClearUI() {
    if (mobileControls)
        mobileControls->SetEnabled(false);
    SetActiveIfSet(PauseBtn, false);
    SetGameControlsActive(false);
}

void GameDialogs::ShowUI() {
    if (mobileControls)
        mobileControls->SetEnabled(true);
    SetActiveIfSet(PauseBtn, true);
    SetGameControlsActive(true);
}

// Each call moves the level index on by one, so a win must be reported only once.
void GameDialogs::Dia_Success() {
    ClearUI();
    Play(lvlComplete);
    OpenPanel(successPanel);
    SetActiveIfSet(GamePlayUI, false);
    // The won level is behind the player now: the index names the next one, and progress is recorded.
    GlobalScripts::CurrLevelIndex += 1;
    sky::PreferenceStore& store = sky::PreferenceStore::Default();
    store.SetInt(PreferenceKeys::CurrentMission, GlobalScripts::CurrLevelIndex);
    // Tank1 is kept ahead of the index and is not lowered here. Winning at index 4 makes the index
    // 5: a stored 5 becomes 6, while a stored 8, left from later levels, stays 8.
    if (GlobalScripts::CurrLevelIndex >= store.GetInt(PreferenceKeys::Tank1))
        store.SetInt(PreferenceKeys::Tank1, GlobalScripts::CurrLevelIndex + 1);
    SetActiveIfSet(PauseBtn, false);
    SetTimeScale(0.0f);
}

void GameDialogs::Dia_Failed() {
    // Comes before the repeat check, so a further call still silences the camera's sound.
    StopMainCameraAudio();
    // Lets only the first failure through, so repeated calls do not replay the sound or reopen the
    // panel. Start clears the flag.
    if (diaCalled)
        return;
    diaCalled = true;
    Play(lvlFail);
    SetGameControlsActive(false);
    ClearUI();
    OpenPanel(failedPanel);
    SetActiveIfSet(PauseBtn, false);
    SetTimeScale(0.0f);
}

void GameDialogs::Dia_Paused() {
    Play(buttonSound);
    SetTimeScale(0.0f);
    SetGameControlsActive(false);
    OpenPanel(pausedPanel);
    ClearUI();
}

// Closes the paused panel and brings the controls back, but leaves the time scale as it is;
// Btn_Resume is the one that sets it to 1.
void GameDialogs::Dia_Resume() {
    Play(buttonSound);
    SetActiveIfSet(PauseBtn, true);
    ShowUI();
    SetGameControlsActive(true);
    SetActiveIfSet(pausedPanel, false);
}

void GameDialogs::Dia_Rate() {
    OpenPanel(RateUsPanel);
}

// Shares the failed panel with Dia_Failed, but plays no sound and neither reads nor sets
// diaCalled.
void GameDialogs::Dia_TimesUp() {
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::InventoryStoredToLoad, 0);
    StopAllCoroutines();
    SetTimeScale(0.0f);
    SetGameControlsActive(false);
    SetActiveIfSet(PauseBtn, false);
    ClearUI();
    OpenPanel(failedPanel);
}

void GameDialogs::Dia_Restart_Custom() {
    // Play never goes on with a dead hero: the game manager brings him back, or reloads the level.
    GameManager* manager = GameManager::instance.Get();
    // When the revival fails, the restart is left wholly to the manager, and the panel and the
    // time scale are not touched here. With no manager there is nobody to ask, and play goes on.
    if (manager && !manager->ReviveHero()) {
        manager->OnTapRestart();
        return;
    }
    StopMainCameraAudio();
    // Play sends the failure sound through this same source, so it is stopped before the game goes
    // on.
    if (auto* source = GetGameObject().GetComponent<sky::AudioSource>())
        source->Stop();
    SetActiveIfSet(failedPanel, false);
    SetGameControlsActive(true);
    ShowUI();
    SetActiveIfSet(PauseBtn, true);
    SetTimeScale(1.0f);
}

void GameDialogs::ShowTimeLeft(float seconds) {
    if (!timeLeftText)
        return;
    // Whole seconds rounded up: "0:00" only once the time is out.
    const int whole = static_cast<int>(std::ceil(seconds));
    // Rewrites the label only when the whole second changes, so calling this every frame is cheap.
    // The active check lets a label that was switched off come back within the same second.
    if (whole == m_shownSeconds && timeLeftText->GetGameObject().ActiveSelf())
        return;
    m_shownSeconds = whole;
    timeLeftText->GetGameObject().SetActive(true);
    char text[32];
    // 75.2 s rounds up to 76 and reads 1:16; the seconds are padded to two digits, so 61 reads
    // 1:01.
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    timeLeftText->SetText(text);
}

void GameDialogs::HideTimeLeft() {
    // Forgets the last value, so that the next countdown does not take its first second for one
    // already shown.
    m_shownSeconds = -1;
    if (timeLeftText)
        timeLeftText->GetGameObject().SetActive(false);
}

// Loads no level itself: Dia_Success has already moved the index on, and this only closes the
// panel and lets time run again.
void GameDialogs::Btn_Next() {
    Play(buttonSound);
    SetTimeScale(1.0f);
    SetActiveIfSet(PauseBtn, true);
    SetActiveIfSet(successPanel, false);
    ShowUI();
}

void GameDialogs::Btn_Resume() {
    Play(buttonSound);
    SetActiveIfSet(PauseBtn, true);
    SetTimeScale(1.0f);
    ShowUI();
    // The camera's audio is started again here, where Dia_Resume leaves it alone.
    if (sky::GameObject* camera = GetWorld().FindWithTag("MainCamera")) {
        if (auto* source = camera->GetComponent<sky::AudioSource>())
            source->Play();
    }
}

// Only prepares for a restart by resetting the stored inventory flag and the time scale; it
// reloads nothing itself.
void GameDialogs::Btn_Restart() {
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::InventoryStoredToLoad, 0);
    Play(buttonSound);
    SetTimeScale(1.0f);
}

// Only the click sound: the time scale and the panels stay as they were.
void GameDialogs::Btn_Main() {
    Play(buttonSound);
}

void GameDialogs::OpenPanel(const sky::Ref<sky::GameObject>& panel) {
    if (!panel)
        return;
    // Must come before the button search: FirstLiveButton passes over inactive buttons, so it
    // would find none in a panel that is still closed.
    panel->SetActive(true);
    // A game pad or the keyboard confirms the dialog's first button at once, with no press spent on
    // finding the focus; the pointer hides the ring again as soon as it moves.
    if (auto* ui = GetWorld().FindSystem<sky::UiSystem>()) {
        // A panel with no clickable button leaves the focus where it was.
        if (sky::Button* button = FirstLiveButton(*panel))
            ui->SetFocus(button);
    }
}

void GameDialogs::Play(const std::shared_ptr<const sky::AudioClip>& clip) {
    if (!clip)
        return;
    if (auto* source = GetGameObject().GetComponent<sky::AudioSource>())
        source->PlayOneShot(clip);
}

void GameDialogs::SetTimeScale(float scale) {
    // Acts on the whole world, not just the dialogs, so whoever sets 0 relies on a later call to
    // set 1 again.
    GetWorld().SetTimeScale(scale);
}

void GameDialogs::SetGameControlsActive(bool active) {
    SetActiveIfSet(GameControls, active);
}

void GameDialogs::StopMainCameraAudio() {
    // Looked up at each call, so no reference to a camera is held; without a tagged camera or an
    // audio source nothing happens.
    if (sky::GameObject* camera = GetWorld().FindWithTag("MainCamera")) {
        if (auto* source = camera->GetComponent<sky::AudioSource>())
            source->Stop();
    }
}

}  // namespace skyline
