/*
 * Turns the saved progress value into open and locked buttons, and a click into a level to load.
 * OnEnable and OnBackToMissions both go through ShowMissionList, which resets the two back buttons
 * and calls Start_ to reread the store and redo the locks. Selecting a mission only swaps views,
 * relying on that refresh having closed the containers and set the level locks beforehand.
 * SelectLevel ends the path by passing the index to the main menu.
 */
#include "missions/LevelSelection.h"

#include "ads/Zelk_AdIDs.h"
#include "flow/GlobalScripts.h"
#include "flow/UiPanels.h"
#include "flow/MainScene.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"

namespace skyline {

namespace {

using UiPanels::SetActive;

// The lock over an entry and whether its button takes clicks.
void SetOpen(const sky::Ref<sky::GameObject>& button, const sky::Ref<sky::GameObject>& lock, bool open) {
    SetActive(lock, !open);
    if (sky::GameObject* object = button.Get()) {
        if (auto* widget = object->GetComponent<sky::Button>())
            widget->SetInteractable(open);
    }
}

}  // namespace

void LevelSelection::Describe(sky::TypeBuilder<LevelSelection>& t) {
    t.Field("LevelLocks", &LevelSelection::LevelLocks);
    t.Field("Levels", &LevelSelection::Levels);
    t.Field("IsMissionBased", &LevelSelection::IsMissionBased);
    t.Field("Missions", &LevelSelection::Missions);
    t.Field("MissionLocks", &LevelSelection::MissionLocks);
    t.Field("LevelsContainer", &LevelSelection::LevelsContainer);
    t.Field("LevelsMissionWise", &LevelSelection::LevelsMissionWise);
    t.Field("BackMissions", &LevelSelection::BackMissions);
    t.Field("BackMain", &LevelSelection::BackMain);
    t.Operation("Start_", &LevelSelection::Start_);
    t.Operation("SelectLevel", &LevelSelection::SelectLevel);
    t.Operation("SelectMission", &LevelSelection::SelectMission);
    t.Operation("OnBackToMissions", &LevelSelection::OnBackToMissions);
}

void LevelSelection::OnEnable() {
    ShowMissionList();
}

void LevelSelection::ShowMissionList() {
    SetActive(BackMissions, false);
    SetActive(BackMain, true);
    Start_();
}

void LevelSelection::Start_() {
    sky::PreferenceStore& store = sky::PreferenceStore::Default();
    // A missing value reads as 0, which leaves level 0 open. With 20 levels and a stored 20, the
    // store is rewritten to 19 while UnlockedLevels stays 20, so entries 0 to 19 all open below.
    UnlockedLevels = store.GetInt(PreferenceKeys::Unlocked, 0);
    const int levelCount = static_cast<int>(Levels.size());
    // The store is brought back onto the panel; this refresh still opens everything the value reached.
    if (levelCount > 0 && UnlockedLevels >= levelCount)
        store.SetInt(PreferenceKeys::Unlocked, levelCount - 1);

    if (IsMissionBased) {
        // Counts the thresholds passed; the total serves as the highest open mission index, which
        // matches the thresholds one by one as long as they ascend. With thresholds 4 and 9 and
        // UnlockedLevels 5, only 5 > 4 holds, so the count is 1 and missions 0 and 1 open.
        UnlockedMissions = 0;
        for (size_t m = 0; m < Missions.size() && m < LevelsMissionWise.size(); ++m)
            UnlockedMissions += UnlockedLevels > LevelsMissionWise[m] ? 1 : 0;
        for (size_t m = 0; m < Missions.size(); ++m) {
            // A mission without a matching lock entry still has its button set by SetOpen.
            const sky::Ref<sky::GameObject> lock = m < MissionLocks.size() ? MissionLocks[m] : nullptr;
            SetOpen(Missions[m], lock, static_cast<int>(m) <= UnlockedMissions);
        }
        for (const auto& container : LevelsContainer)
            SetActive(container, false);
        for (const auto& mission : Missions)
            SetActive(mission, true);
    } else {
        for (const auto& level : Levels)
            SetActive(level, true);
    }

    for (int i = 0; i < levelCount; ++i) {
        const sky::Ref<sky::GameObject> lock = i < static_cast<int>(LevelLocks.size()) ? LevelLocks[i] : nullptr;
        SetOpen(Levels[static_cast<size_t>(i)], lock, i <= UnlockedLevels);
    }
}

void LevelSelection::SelectMission(int index) {
    SetActive(BackMissions, true);
    SetActive(BackMain, false);
    if (index >= 0 && index < static_cast<int>(LevelsContainer.size()))
        SetActive(LevelsContainer[static_cast<size_t>(index)], true);
    for (const auto& mission : Missions)
        SetActive(mission, false);
}

void LevelSelection::OnBackToMissions() {
    ShowMissionList();
}

void LevelSelection::SelectLevel(int index) {
    // Written before OnOK, the loading step that follows the choice.
    GlobalScripts::CurrLevelIndex = index;
    if (MainScene* menu = MainScene::instance.Get())
        menu->OnOK();
    else
        sky::Log::Error("LevelSelection: no main menu to load the level from");
    Zelk_AdIDs::LogEvent(sky::Concat("Level", index));
}

}  // namespace skyline
