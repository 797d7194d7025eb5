/*
 * Drives the opening of the play scene and switches groups of enemies on and off. Start launches
 * the Intro coroutine, which reads the stored mission number once and either walks through kShots
 * or goes straight to the end. The full tour, the direct route and Skip all finish with
 * TearDownIntro followed by HandOver, so play starts with the tour camera, skip button and message
 * display already removed. m_touring spans the tour and is what IsTouring reports through the
 * static _instance.
 */
#include "missions/MissionHandler.h"

#include "cameras/SmoothFollow.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "missions/Missions.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace skyline {

namespace {
// Doubles as the fallback wherever CurrentMission is read here, so a store without that key counts
// as mission 1 and gets the tour.
constexpr int kTourMission = 1;
constexpr float kTourTypingInterval = 0.1f;  ///< seconds per character of the shot messages

// Intro indexes AllCams and all by shot number without a bounds check, so both lists need at least
// kShotCount entries; longer lists pass and their extra entries are ignored.
template <typename T>
bool HasEveryShot(const std::vector<T>& list) {
    return list.size() >= static_cast<size_t>(MissionHandler::kShotCount);
}
}  // namespace

// The waits add up to 63 seconds. They also limit the messages: at 0.1 seconds per character, the
// 10 second wait of the fourth shot has room for about 100 characters before the next shot moves
// on.
const MissionHandler::Shot MissionHandler::kShots[kShotCount] = {
    {10.0f, 5.0f, 14.0f}, {80.0f, 5.0f, 13.0f}, {10.0f, 5.0f, 13.0f}, {12.0f, 1.0f, 10.0f}, {10.0f, 1.0f, 13.0f},
};

sky::Ref<MissionHandler> MissionHandler::_instance;

void MissionHandler::Describe(sky::TypeBuilder<MissionHandler>& t) {
    using M = MissionHandler;
    t.Field("MissionList", &M::MissionList);
    t.Field("missions", &M::missions);
    t.Field("Cam", &M::Cam);
    t.Field("AllCams", &M::AllCams, HasEveryShot<sky::Ref<sky::Transform>>, "a target for each of the 5 shots");
    t.Field("all", &M::all, HasEveryShot<std::string>, "a message for each of the 5 shots");
    t.Field("SkipBtn", &M::SkipBtn);
    t.Field("AIsForTweening", &M::AIsForTweening);
    t.Operation("InitializeMission", &M::InitializeMission);
    t.Operation("Skip", &M::Skip);
}

bool MissionHandler::IsTouring() {
    const MissionHandler* handler = _instance.Get();
    return handler && handler->m_touring;
}

void MissionHandler::Awake() {
    _instance = this;
    // References set in the scene content win; the world is searched only for those left empty.
    if (!missions)
        missions = GetWorld().FindObjectOfType<Missions>();
    if (!Cam)
        Cam = GetWorld().FindObjectOfType<SmoothFollow>();
    // Off in a normal start: a stray key press must never wipe the player's progress.
    const nlohmann::json& developer = GetWorld().Settings().Section("developer");
    // The is_object test has to come first, because value() throws on JSON that is not an object.
    m_resetKey = developer.is_object() && developer.value("progressResetKey", false);
}

void MissionHandler::Start() {
    StartCoroutine(Intro());
}

void MissionHandler::OnDestroy() {
    // Another handler may have registered itself in the meantime, so the pointer is cleared only
    // while it still names this one.
    if (_instance == this)
        _instance = nullptr;
}

void MissionHandler::Update() {
    if (!m_resetKey || !GetWorld().System<sky::InputSystem>().GetKeyDown(sky::KeyCode::Alpha1))
        return;
    sky::PreferenceStore& store = sky::PreferenceStore::Default();
    // Only the store changes here. A running Intro has already read the mission number, so the
    // tour returns the next time Intro starts.
    store.SetInt(PreferenceKeys::CurrentMission, kTourMission);
    store.SetInt(PreferenceKeys::RateSeen, 0);
}

sky::Coroutine MissionHandler::Intro() {
    const int mission = sky::PreferenceStore::Default().GetInt(PreferenceKeys::CurrentMission, kTourMission);
    if (mission != kTourMission) {
        TearDownIntro();
        HandOver();
        co_await sky::NextFrame{};
        co_return;
    }
    // Raised before the showcase enemies wake and lowered after they are switched off, so
    // IsTouring holds for as long as they are on view.
    m_touring = true;
    SetShowcaseActive(true);
    for (int k = 0; k < kShotCount; ++k) {
        const Shot& shot = kShots[k];
        // Starting a message stops the previous typer, so a text longer than its shot's wait is
        // cut off here.
        if (Missions* display = missions.Get())
            display->StartMissionMessage(kTourTypingInterval, all[static_cast<size_t>(k)]);
        if (SmoothFollow* camera = Cam.Get())
            camera->CameraSwitch(AllCams[static_cast<size_t>(k)].Get(), shot.distance, shot.height);
        co_await sky::WaitForSeconds{shot.wait};
    }
    TearDownIntro();
    SetShowcaseActive(false);
    m_touring = false;
    HandOver();
}

void MissionHandler::Skip() {
    // Intro must stop first: if it resumed later, it would tear down and hand over a second time.
    StopAllCoroutines();
    if (Missions* display = missions.Get())
        display->StopAllCoroutines();
    TearDownIntro();
    // The showcase enemies leave with the tour, so none of them can die and count in the level.
    SetShowcaseActive(false);
    m_touring = false;
    HandOver();
}

void MissionHandler::TearDownIntro() {
    sky::World& world = GetWorld();
    if (SkipBtn)
        world.Destroy(*SkipBtn);
    if (SmoothFollow* camera = Cam.Get())
        world.Destroy(camera->GetGameObject());
    // The text widget is reached through the display, so it has to be destroyed before the display
    // itself.
    if (Missions* display = missions.Get()) {
        if (display->missionTextMesh)
            world.Destroy(*display->missionTextMesh);
        world.Destroy(*display);
    }
}

void MissionHandler::SetShowcaseActive(bool active) const {
    for (const AIObject& enemy : AIsForTweening)
        enemy.SetActive(active);
}

void MissionHandler::HandOver() {
    if (GameManager* manager = GameManager::instance.Get())
        manager->StartPlay();
    else
        sky::Log::Warning(sky::Concat("MissionHandler on '", GetGameObject().Path(),
                                      "': the intro is over but the scene has no GameManager to start play"));
}

// With a stored mission of 3, entry 2 is switched on and all others off. A number that matches no
// entry, such as 0, switches off the whole list.
void MissionHandler::InitializeMission() {
    for (size_t i = 0; i < MissionList.size(); ++i) {
        const int mission = sky::PreferenceStore::Default().GetInt(PreferenceKeys::CurrentMission, kTourMission);
        ToggleAIs(static_cast<int>(i), mission == static_cast<int>(i) + 1);
    }
}

void MissionHandler::ToggleAIs(int index, bool state) {
    if (index < 0 || static_cast<size_t>(index) >= MissionList.size())
        return;
    for (const AIObject& enemy : MissionList[static_cast<size_t>(index)].AIs)
        enemy.SetActive(state);
}

void MissionHandler::EnableExtra(const std::vector<sky::Ref<sky::Transform>>& list) {
    for (const sky::Ref<sky::Transform>& entry : list) {
        if (entry)
            entry->GetGameObject().SetActive(true);
    }
}

// Not the reverse of EnableExtra: the objects are destroyed, so they cannot be activated again
// afterwards.
void MissionHandler::DisableExtra(const std::vector<sky::Ref<sky::Transform>>& list) {
    for (const sky::Ref<sky::Transform>& entry : list) {
        if (entry)
            GetWorld().Destroy(entry->GetGameObject());
    }
}

}  // namespace skyline
