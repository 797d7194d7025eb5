/*
 * Unlocks the level buttons a player has earned and starts the chosen level. Start turns the
 * stored count into levelOpen, and Update applies it to the leading entries of levelsContent on
 * each frame. The level buttons funnel into StartLevel, which passes the choice to the play scene
 * through GlobalScripts rather than through the scene load.
 */
#include "missions/MissionOneSelection.h"

#include <algorithm>

#include "flow/GlobalScripts.h"
#include "flow/MainScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace skyline {

void MissionOneSelection::Describe(sky::TypeBuilder<MissionOneSelection>& t) {
    t.Field("loading", &MissionOneSelection::loading);
    t.Field("buttonSound", &MissionOneSelection::buttonSound);
    t.Field("levelsContent", &MissionOneSelection::levelsContent);
    t.Operation("OnBtnBack", &MissionOneSelection::OnBtnBack);
    t.Operation("OnBtnLevel1", &MissionOneSelection::OnBtnLevel1);
    t.Operation("OnBtnLevel2", &MissionOneSelection::OnBtnLevel2);
    t.Operation("OnBtnLevel3", &MissionOneSelection::OnBtnLevel3);
    t.Operation("OnBtnLevel4", &MissionOneSelection::OnBtnLevel4);
    t.Operation("OnBtnLevel5", &MissionOneSelection::OnBtnLevel5);
    t.Operation("OnBtnLevel6", &MissionOneSelection::OnBtnLevel6);
    t.Operation("OnBtnLevel7", &MissionOneSelection::OnBtnLevel7);
    t.Operation("OnBtnLevel8", &MissionOneSelection::OnBtnLevel8);
    t.Operation("OnLoading", &MissionOneSelection::OnLoading);
}

void MissionOneSelection::Start() {
    sky::PreferenceStore& store = sky::PreferenceStore::Default();
    const int stored = store.GetInt(PreferenceKeys::Tank1, 0);
    sky::Log::Info(sky::Concat("Open Tanks1 Level: ", stored));
    // At least one level is open and at most all eight: a stored 0 becomes 1 and a 12 becomes 8.
    // The corrected number is written back, so later readers of the key see it too.
    const int open = std::clamp(stored, 1, kButtonCount);
    if (open != stored)
        store.SetInt(PreferenceKeys::Tank1, open);
    levelOpen = open;
}

void MissionOneSelection::Update() {
    // The list may hold fewer entries than levelOpen, so the smaller of the two bounds the loop.
    const size_t open = std::min(static_cast<size_t>(levelOpen), levelsContent.size());
    for (size_t i = 0; i < open; ++i) {
        sky::GameObject* entry = levelsContent[i].Get();
        if (!entry)
            continue;
        if (auto* button = entry->GetComponent<sky::Button>())
            button->SetInteractable(true);
        // Calling front() on an empty list is undefined, so an entry without a lock child is
        // passed over.
        if (!entry->GetTransform().Children().empty())
            entry->GetTransform().Children().front()->GetGameObject().SetActive(false);
    }
}

void MissionOneSelection::StartLevel(int levelIndex) {
    PlayButtonSound();
    OnLoading();
    // Set before the load is requested, so the index is in place when the play scene reads it.
    GlobalScripts::CurrLevelIndex = levelIndex;
    GetWorld().Scenes().LoadScene(MainScene::kPlayScene);
}

void MissionOneSelection::OnLoading() {
    if (sky::GameObject* screen = loading.Get())
        screen->SetActive(true);
}

void MissionOneSelection::OnBtnBack() {
    PlayButtonSound();
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveSceneIndex() - 1);
}

void MissionOneSelection::PlayButtonSound() {
    if (auto* source = GetGameObject().GetComponent<sky::AudioSource>(); source && buttonSound)
        source->PlayOneShot(buttonSound);
}

}  // namespace skyline
