#pragma once
// The catalogue of the play scene's twenty levels. For the level being played (GlobalScripts) it writes the
// briefing line, puts the hero on the level's spawn point and switches on the level's intro flight
// (selectlevelstart, selectlevelIntro, both on the first frame and again for the next level), and when play
// starts it switches on the level's enemy group (selectlevel). The game manager reaches it through
// `instance`.

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace sky {
class GameObject;
class Text;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MissionController : public sky::Behaviour {
    SKY_COMPONENT(MissionController, sky::Behaviour)

public:
    /// Content fields under the names below (the level lists need an entry per level, the spawn points
    /// five); operations "selectlevelstart", "selectlevelIntro", "selectlevel".
    static void Describe(sky::TypeBuilder<MissionController>& t);

    /// The play scene's catalogue; set on its first frame.
    static sky::Ref<MissionController> instance;

    /// The briefing shown during play of `level` (0 to 19).
    static const std::string& Briefing(int level);
    /// The spawn point (index into playerposition) of `level` (0 to 19).
    static int SpawnPointOf(int level);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Writes the briefing of the level being played and puts the hero on its spawn point.
    void selectlevelstart();
    /// Hides the previous level's intro and starts this level's; play runs at normal speed again.
    void selectlevelIntro();
    /// Play starts: the level's enemy group comes to life.
    void selectlevel();
    /// The catalogue text of level `Mission`, or "" for a number outside the catalogue.
    std::string GetMissionText(int Mission) const;

    /// Whether level `level` can still be set up in this scene: its intro has not flown and its enemies
    /// have not been woken yet.
    bool IsLevelFresh(int level) const;

    std::vector<sky::Ref<sky::GameObject>> EnemyinLevels;  ///< entry i: the enemy group of level i
    std::vector<sky::Ref<sky::GameObject>> IntroLevels;    ///< entry i: the intro object of level i
    sky::Ref<sky::GameObject> Player;                      ///< the hero
    std::vector<sky::Ref<sky::Transform>> playerposition;  ///< the spawn points
    sky::Ref<sky::Text> missionstatement;                  ///< the briefing line

private:
    std::vector<bool> m_groupWoken;  ///< per level: its enemy group has been switched on in this scene
};

}  // namespace skyline
