/*
 * Prepares the current level in a scene that lists enemy groups, intro objects and spawn points
 * for its levels. A fixed catalogue supplies the texts and the spawn index per level. Start
 * registers the instance, clears the woken flags, then places the hero through selectlevelstart
 * and switches intros through selectlevelIntro. The enemies stay out of that sequence: selectlevel
 * has to be called separately to switch their group on, and the flag it records is what
 * IsLevelFresh reads afterwards. The current level is asked from GlobalScripts at each step rather
 * than kept here.
 */
#include "missions/MissionController.h"

#include <array>

#include "cameras/LevelIntro.h"
#include "flow/GlobalScripts.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace skyline {

namespace {

// The two wordings are stored apart because they differ in spacing and full stops: Briefing hands
// out one, GetMissionText the other.
struct CatalogueEntry {
    std::string briefing;  ///< shown during play (spacing and full stops as they always were)
    int spawnPoint;
    std::string text;      ///< the catalogue's own wording
};

// Built on the first call and kept until the program ends, so the references Briefing returns stay
// valid. The position in the table is the level index, so inserting a row would shift each later
// level's texts and spawn point.
const std::array<CatalogueEntry, GlobalScripts::kLevelCount>& Catalogue() {
    static const std::array<CatalogueEntry, GlobalScripts::kLevelCount> levels = {{
        {"Look Map to find 2 enemy and Kill it.", 0, "Look Map to find 2 enemy and Kill it. ."},
        {"Look Map to find 2 enemy and 1 Gangster,Kill it.", 1, "Look Map to find 2 enemy and 1 Gangster, Kill it."},
        {"Look Map to find 2 enemy and 2 Gangster, Kill it.", 2, "Look Map to find 2 enemy and 2 Gangster, Kill it."},
        {"Look Map to find 3 enemy and 2 Gangster,Kill it.", 3, "Look Map to find 3 enemy and 2 Gangster, Kill it."},
        {"Look Map to find 3 enemy and 3 Gangster,Kill it.", 4, "Look Map to find 3 enemy and 3 Gangster, Kill it."},
        {"Look Map to find 3 enemy and 3 Gangster,Kill it..", 1, "Look Map to find 3 enemy and 3 Gangster, Kill it."},
        {"Look Map to find 4 enemy and 2 Gangster,Kill it..", 1, "Look Map to find 4 enemy and 2 Gangster, Kill it."},
        {"Look Map to find 4 enemy and 4 Gangster,Kill it.", 1, "Look Map to find 4 enemy and 4 Gangster, Kill it."},
        {"Look Map to find 5 enemy and 4 Gangster,Kill it.", 1, "Look Map to find 5 enemy and 4 Gangster, Kill it."},
        {"Look Map to find 6 enemy and 4 Gangster,Kill it.", 1, "Look Map to find 6 enemy and 4 Gangster, Kill it."},
        {"Look Map to find 2 enemy and 2 Gangster,Kill it.", 1, "Look Map to find 2 enemy and 2 Gangster, Kill it."},
        {"Look Map to find 4 enemy and 1 Gangster,Kill it.", 1, "Look Map to find 4 enemy and 1 Gangster, Kill it."},
        {"Look Map to find 2 enemy and 4 Gangster,Kill it.", 0, "Look Map to find 2 enemy and 4 Gangster, Kill it."},
        {"Look Map to find 4 enemy and 3 Gangster,Kill it.", 0, "Look Map to find 4 enemy and 3 Gangster, Kill it."},
        {"Look Map to find 5 enemy and 3 Gangster,Kill it. ", 0, "Look Map to find 5 enemy and 3 Gangster, Kill it."},
        {"Look Map to find 5 enemy and 3 Gangster,Kill it. ", 0, "Look Map to find 5 enemy and 3 Gangster, Kill it."},
        {"Look Map to find 5 enemy and 4 Gangster,Kill it. ", 0, "Look Map to find 5 enemy and 4 Gangster, Kill it."},
        {"Look Map to find 5 enemy and 4 Gangster,Kill it. ", 0, "Look Map to find 5 enemy and 4 Gangster, Kill it."},
        {"Look Map to find 7 enemy and 3 Gangster,Kill it. ", 0, "Look Map to find 7 enemy and 3 Gangster, Kill it."},
        {"Look Map to find 5 enemy and 5 Gangster, Kill it. ", 0, "Look Map to find 5 enemy and 5 Gangster, Kill it."},
    }};
    return levels;
}

// One more than the highest spawnPoint in the catalogue, 4. A row with a larger index needs this
// raised too, since selectlevelstart indexes playerposition without a bounds check.
constexpr size_t kSpawnPointCount = 5;

// Longer lists pass; shorter ones fail, because the level lookups below index them directly.
template <typename T>
bool CoversEveryLevel(const std::vector<T>& list) {
    return list.size() >= static_cast<size_t>(GlobalScripts::kLevelCount);
}

void SetActiveIfSet(const sky::Ref<sky::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

sky::Ref<MissionController> MissionController::instance;

void MissionController::Describe(sky::TypeBuilder<MissionController>& t) {
    using M = MissionController;
    t.Field("EnemyinLevels", &M::EnemyinLevels, CoversEveryLevel<sky::Ref<sky::GameObject>>,
            "an enemy group for each of the 20 levels");
    t.Field("IntroLevels", &M::IntroLevels, CoversEveryLevel<sky::Ref<sky::GameObject>>,
            "an intro object for each of the 20 levels");
    t.Field("Player", &M::Player);
    t.Field(
        "playerposition", &M::playerposition,
        [](const std::vector<sky::Ref<sky::Transform>>& points) { return points.size() >= kSpawnPointCount; },
        "at least 5 spawn points");
    t.Field("missionstatement", &M::missionstatement);
    t.Operation("selectlevelstart", &M::selectlevelstart);
    t.Operation("selectlevelIntro", &M::selectlevelIntro);
    t.Operation("selectlevel", &M::selectlevel);
}

// Clamps the index first, unlike GetMissionText, which answers an out-of-range level with an empty
// string.
const std::string& MissionController::Briefing(int level) {
    return Catalogue()[static_cast<size_t>(GlobalScripts::ClampLevelIndex(level))].briefing;
}

int MissionController::SpawnPointOf(int level) {
    return Catalogue()[static_cast<size_t>(GlobalScripts::ClampLevelIndex(level))].spawnPoint;
}

// The enemy groups wait switched off, so none of their agents asks for navigation while the scene loads; the
// scene's mesh is built when it has loaded only if the navigation system exists by then.
void MissionController::Awake() {
    GetWorld().System<sky::NavigationSystem>();
}

void MissionController::Start() {
    instance = this;
    // Has to be sized before selectlevel can record anything: with an empty list its bounds check
    // skips the flag.
    m_groupWoken.assign(EnemyinLevels.size(), false);
    selectlevelstart();
    selectlevelIntro();
}

// Clears the shared reference only if it still points here, so a controller that registered later
// is left in place.
void MissionController::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void MissionController::selectlevelstart() {
    const int level = GlobalScripts::CurrentLevel();
    if (missionstatement)
        missionstatement->SetText(Briefing(level));
    const sky::Transform* spawn = playerposition[static_cast<size_t>(SpawnPointOf(level))].Get();
    // The briefing is already handled by now; without a hero or a spawn point only the move and
    // the velocity reset are skipped.
    if (!Player || !spawn)
        return;
    sky::Transform& hero = Player->GetTransform();
    hero.SetPosition(spawn->Position());
    hero.SetRotation(spawn->Rotation());
    // The hero arrives standing still, whatever he was doing where the last level ended.
    if (auto* body = Player->GetComponent<sky::Rigidbody>())
        body->SetVelocity(sky::Vector3::Zero());
}

void MissionController::selectlevelIntro() {
    const int level = GlobalScripts::CurrentLevel();
    // For level 3 this switches intro 2 off and then intro 3 on. Level 0 has no predecessor, and
    // its level - 1 cast to size_t would become a huge index.
    if (level >= 1)
        SetActiveIfSet(IntroLevels[static_cast<size_t>(level - 1)], false);
    SetActiveIfSet(IntroLevels[static_cast<size_t>(level)], true);
    GetWorld().SetTimeScale(1.0f);
}

void MissionController::selectlevel() {
    const size_t level = static_cast<size_t>(GlobalScripts::CurrentLevel());
    SetActiveIfSet(EnemyinLevels[level], true);
    if (level < m_groupWoken.size())
        m_groupWoken[level] = true;
}

std::string MissionController::GetMissionText(int Mission) const {
    if (Mission < 0 || Mission >= GlobalScripts::kLevelCount)
        return {};
    return Catalogue()[static_cast<size_t>(Mission)].text;
}

// True while selectlevel has not yet woken the level's group and its intro object carries a
// LevelIntro component. Once the group is woken the answer stays false until Start rebuilds the
// flags; a missing intro object gives false as well.
bool MissionController::IsLevelFresh(int level) const {
    const size_t index = static_cast<size_t>(GlobalScripts::ClampLevelIndex(level));
    const bool woken = index < m_groupWoken.size() && m_groupWoken[index];
    const sky::GameObject* intro = IntroLevels[index].Get();
    return !woken && intro && intro->GetComponent<LevelIntro>() != nullptr;
}

}  // namespace skyline
