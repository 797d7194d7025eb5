#include "flow/GameManager.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace skyline {

namespace {
constexpr float kSuccessDelay = 1.0f;  ///< seconds between the won level and the success panel
}

sky::Ref<GameManager> GameManager::instance;

void GameManager::Describe(sky::TypeBuilder<GameManager>& t) {
    t.Field("PlayButton", &GameManager::PlayButton);
    t.Field("MobileControls", &GameManager::MobileControls);
    t.Field("ContinueBtn", &GameManager::ContinueBtn);
    t.Field("failurePanel", &GameManager::failurePanel);
    t.Field("successPanel", &GameManager::successPanel);
    t.Field("CountDeadAI", &GameManager::CountDeadAI);
    t.Operation("StartPlay", &GameManager::StartPlay);
    t.Operation("OnFailAfter", &GameManager::OnFailAfter);
    t.Operation("OnFail", &GameManager::OnFail);
    t.Operation("OnSuccessAfter", static_cast<void (GameManager::*)()>(&GameManager::OnSuccessAfter));
    t.Operation("OnSuccess", &GameManager::OnSuccess);
}

void GameManager::Awake() {
    instance = this;
    CountDeadAI = 0;
}

void GameManager::Start() {
    GetWorld().SetTimeScale(1.0f);
}

void GameManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void GameManager::StartPlay() {
    if (PlayButton)
        PlayButton->SetActive(true);
}

void GameManager::OnFailAfter(float time) {
    Invoke("OnFail", time);
}

void GameManager::OnFail() {
    SetMobileControls(false);
    ShowPanelAndPause(failurePanel);
}

void GameManager::OnSuccessAfter() {
    SetMobileControls(false);
    Invoke("OnSuccess", kSuccessDelay);
}

void GameManager::OnSuccessAfter(bool NoNext) {
    if (NoNext && ContinueBtn)
        ContinueBtn->SetActive(false);
    SetMobileControls(true);
    Invoke("OnSuccess", kSuccessDelay);
}

void GameManager::OnSuccess() {
    ShowPanelAndPause(successPanel);
}

void GameManager::SetMobileControls(bool enabled) {
    if (MobileControls)
        MobileControls->SetEnabled(enabled);
}

void GameManager::ShowPanelAndPause(const sky::Ref<sky::GameObject>& panel) {
    if (panel) {
        panel->SetActive(true);
    } else {
        sky::Log::Warning(
            sky::Concat("GameManager on '", GetGameObject().Path(),
                        "': no panel to show the end of the level (set failurePanel and successPanel)"));
    }
    GetWorld().SetTimeScale(0.0f);
}

}  // namespace skyline
