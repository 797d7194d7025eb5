#pragma once
// The level panel of the menu: one button per level, a lock over those not yet open ("Unlocked" is the
// highest open index), optionally grouped into missions chosen first (mission m + 1 opens once the open
// level is above LevelsMissionWise[m]). The panel refreshes each time it is shown. Choosing a level stores
// its index and hands over to the menu's loading step (MainScene::OnOK).
//
// The scene's arrays must be as long as they are used: LevelLocks as Levels; MissionLocks,
// LevelsMissionWise and LevelsContainer as Missions.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class LevelSelection : public sky::Behaviour {
    SKY_COMPONENT(LevelSelection, sky::Behaviour)

public:
    /// Operations: Start_, SelectLevel(int), SelectMission(int), OnBackToMissions.
    static void Describe(sky::TypeBuilder<LevelSelection>& t);

    void OnEnable() override;

    /// Refreshes locks and views from the saved progress.
    void Start_();
    void SelectLevel(int index);
    void SelectMission(int index);
    void OnBackToMissions();

    std::vector<sky::Ref<sky::GameObject>> LevelLocks;
    std::vector<sky::Ref<sky::GameObject>> Levels;
    bool IsMissionBased = false;
    std::vector<sky::Ref<sky::GameObject>> Missions;
    std::vector<sky::Ref<sky::GameObject>> MissionLocks;
    std::vector<sky::Ref<sky::GameObject>> LevelsContainer;
    std::vector<int> LevelsMissionWise;
    int UnlockedLevels = 0;
    int UnlockedMissions = 0;
    sky::Ref<sky::GameObject> BackMissions;
    sky::Ref<sky::GameObject> BackMain;

private:
    void ShowMissionList();
};

}  // namespace skyline
