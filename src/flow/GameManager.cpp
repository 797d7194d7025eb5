/*
 * Runs one level from its play button to its result. Kills, a lost hero or a spent clock arrive as
 * calls that first test m_outcome, so the earliest result claims the level and later ones are
 * turned away. A result then leads, at once or through a delayed call by name, to a dialog, and a
 * win pays out behind m_rewarded. The level index in GlobalScripts is shared with the dialogs,
 * which move it on after a win, so code here reads it before or after that move on purpose.
 * OnTapNext reopens both flags when the next level can start without a reload.
 */
#include "flow/GameManager.h"

#include "cameras/LevelIntro.h"
#include "flow/GameDialogs.h"
#include "flow/GlobalScripts.h"
#include "missions/MissionController.h"
#include "missions/MissionHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/services/AnalyticsLogger.h"
#include "platform/services/PageOpener.h"
#include "platform/ui/Canvas.h"
#include "player/ThirdPersonUserControl.h"

#include <limits>

namespace skyline {

namespace {
constexpr float kSuccessDelay = 1.0f;      ///< seconds from the won level to the reward or the rate prompt
constexpr int kHeroCount = 4;              ///< heroes of the carousel
// Level indices count from 0, so 2 and 5 are what the player sees as the third and the sixth.
constexpr int kRatePromptLevels[] = {2, 5};  ///< the third and the sixth level
constexpr int kRatePromptPutOffs = 2;      ///< after this many "later" answers the prompt stays away
constexpr int kMenuScene = 1;              ///< build index of the menu scene

void SetActiveIfSet(const sky::Ref<sky::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// Null when the scene has no dialog controller, so callers test the result before using it.
GameDialogs* Dialogs() {
    return GameDialogs::instance.Get();
}
}  // namespace

sky::Ref<GameManager> GameManager::instance;

// OnFail, OnSuccess and OnSuccessRate are also named as strings in the Invoke calls below; a
// rename has to be made in both places.
void GameManager::Describe(sky::TypeBuilder<GameManager>& t) {
    using G = GameManager;
    t.Field("PlayButton", &G::PlayButton);
    t.Field("CAdd", &G::CAdd);
    t.Field("Missionhandler", &G::Missionhandler);
    t.Field("GameControls", &G::GameControls);
    t.Field("MobileControls", &G::MobileControls);
    t.Field("CountDeadAI", &G::CountDeadAI);
    t.Field("mat", &G::mat);
    t.Field("changematerials", &G::changematerials);
    t.Field("heroBody", &G::heroBody);
    t.Field("heroCostumes", &G::heroCostumes);
    t.Field("heroThickness", &G::heroThickness);
    t.Field("ContinueBtn", &G::ContinueBtn);
    t.Operation("StartPlay", &G::StartPlay);
    t.Operation("StartGame", &G::StartGame);
    t.Operation("OnFailAfter", &G::OnFailAfter);
    t.Operation("OnFail", &G::OnFail);
    t.Operation("OnTimeUp", &G::OnTimeUp);
    // OnSuccessAfter is overloaded, so the cast picks the form without arguments; a bare member
    // pointer would be ambiguous.
    t.Operation("OnSuccessAfter", static_cast<void (G::*)()>(&G::OnSuccessAfter));
    t.Operation("OnSuccess", &G::OnSuccess);
    t.Operation("OnSuccessRate", &G::OnSuccessRate);
    t.Operation("OnRated", &G::OnRated);
    t.Operation("OnLater", &G::OnLater);
    t.Operation("OnDeadAI_", &G::OnDeadAI_);
    t.Operation("OnTapPause", &G::OnTapPause);
    t.Operation("OnTapResume", &G::OnTapResume);
    t.Operation("OnTapRestart", &G::OnTapRestart);
    t.Operation("OnTapMain", &G::OnTapMain);
    t.Operation("OnTapNext", &G::OnTapNext);
    t.Operation("closeCAdds", &G::closeCAdds);
}

// Steps by level index: 0 needs 1 kill, 1 needs 3, 2 to 6 need 4, and from 7 on 6.
int GameManager::KillTarget(int level) {
    if (level <= 0)
        return 1;
    if (level == 1)
        return 3;
    if (level <= 6)
        return 4;
    return 6;
}

void GameManager::Awake() {
    ApplyChosenHeroLook();
    instance = this;
    // Overrides whatever count the content gave the field, since OnDeadAI_ compares it for
    // equality.
    CountDeadAI = 0;
}

void GameManager::Start() {
    if (sky::GameObject* camera = GetWorld().FindWithTag("MainCamera")) {
        if (auto* source = camera->GetComponent<sky::AudioSource>())
            source->Stop();
    }
    GetWorld().SetTimeScale(1.0f);
}

void GameManager::OnDestroy() {
    // A newer manager may already have registered itself by the time this one goes; only its own
    // registration is cleared.
    if (instance == this)
        instance = nullptr;
}

// A stored hero outside 0 to 3, or a missing mat[0], leaves the scene's own look untouched. The
// properties are copied into the existing material rather than the pointer being swapped, so
// whatever else uses mat[0] changes with it. DressHeroBody relies on the checks made here for its
// index and for mat[0].
void GameManager::ApplyChosenHeroLook() {
    const int hero = sky::PreferenceStore::Default().GetInt(PreferenceKeys::MyPlayers);
    if (hero < 0 || hero >= kHeroCount || mat.empty() || !mat[0])
        return;
    if (static_cast<size_t>(hero) < changematerials.size() && changematerials[static_cast<size_t>(hero)])
        mat[0]->CopyPropertiesFrom(*changematerials[static_cast<size_t>(hero)]);
    DressHeroBody(hero);
}

void GameManager::DressHeroBody(int hero) {
    sky::MannequinRenderer* body = heroBody.Get();
    if (!body)
        return;
    // Costumes lie one after another, nine materials each. Hero 2 starts at 18 and needs at least
    // 27 entries; parts 1 to 8 come from 19 to 26, while entry 18 is passed over because the torso
    // is mat[0].
    const size_t first = static_cast<size_t>(hero) * kCostumeParts;
    if (first + kCostumeParts <= heroCostumes.size()) {
        std::vector<std::shared_ptr<sky::Material>>& parts = body->Materials();
        parts.resize(kCostumeParts);
        parts[0] = mat[0];  // the torso recoloured above: the one material the rest of the game shares
        // An empty list is accepted silently and keeps the body's materials; a list too short for
        // this hero is logged instead of being read past its end.
        for (size_t part = 1; part < kCostumeParts; ++part)
            parts[part] = heroCostumes[first + part];
    } else if (!heroCostumes.empty()) {
        sky::Log::Error(sky::Concat("GameManager: heroCostumes has ", heroCostumes.size(), " materials; hero ", hero,
                                    " needs ", first + kCostumeParts, " (", kCostumeParts, " per hero)"));
    }
    if (static_cast<size_t>(hero) < heroThickness.size())
        body->SetThickness(heroThickness[static_cast<size_t>(hero)]);
}

void GameManager::StartPlay() {
    // Play may start only once every intro is over: a play button during a flight would wake the enemies
    // before the objectives that count them are armed.
    if (LevelIntro::AnyInFlight(GetWorld()) || MissionHandler::IsTouring())
        return;
    SetActiveIfSet(PlayButton, true);
}

void GameManager::StartGame() {
    GetWorld().SetTimeScale(1.0f);
    SetActiveIfSet(PlayButton, false);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->ShowUI();
    // Comes last, so time is running and the interface is up before the level's enemies wake.
    if (MissionController* catalogue = Catalogue())
        catalogue->selectlevel();
}

void GameManager::OnFailAfter(float time) {
    if (m_outcome != Outcome::Open)
        return;
    // Claimed now rather than when the dialog opens, so a win during the delay finds the level
    // already lost.
    m_outcome = Outcome::Lost;
    Invoke("OnFail", time);
}

void GameManager::OnFail() {
    SetMobileControls(false);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Dia_Failed();
}

void GameManager::OnTimeUp() {
    if (m_outcome != Outcome::Open)
        return;
    m_outcome = Outcome::Lost;
    // Nothing scheduled earlier on this component may still fire once the time-up dialog is open.
    CancelInvoke();
    SetMobileControls(false);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Dia_TimesUp();
}

void GameManager::OnSuccessAfter(bool NoNext) {
    if (m_outcome != Outcome::Open)
        return;
    // The outcome is still Open when the call is passed on; setting it first would make the other
    // overload return without doing anything.
    if (!NoNext) {
        OnSuccessAfter();
        return;
    }
    m_outcome = Outcome::Won;
    // The success dialog moves the index on again, so it stays on the last level.
    GlobalScripts::CurrLevelIndex -= 1;
    SetActiveIfSet(ContinueBtn, false);
    SetMobileControls(true);
    SetPauseButton(true);
    ScheduleSuccess();
}

void GameManager::OnSuccessAfter() {
    if (m_outcome != Outcome::Open)
        return;
    m_outcome = Outcome::Won;
    SetMobileControls(false);
    SetPauseButton(false);
    ScheduleSuccess();
}

// The outcome is already Won here, so the one-second wait cannot be overtaken by a loss. The
// prompt is chosen now, from the index as it stands before the success dialog moves it.
void GameManager::ScheduleSuccess() {
    Invoke(ChooseRatePrompt() ? "OnSuccessRate" : "OnSuccess", kSuccessDelay);
}

// With a limit of 2, stored put-offs of 0 or 1 still allow the prompt and 2 ends it; one
// acceptance ends it for good.
bool GameManager::ChooseRatePrompt() const {
    const int level = GlobalScripts::CurrLevelIndex;
    const bool promptLevel = level == kRatePromptLevels[0] || level == kRatePromptLevels[1];
    const sky::PreferenceStore& store = sky::PreferenceStore::Default();
    return promptLevel && store.GetInt(PreferenceKeys::RateSeen, 0) < kRatePromptPutOffs &&
           store.GetInt(PreferenceKeys::Rated, 0) != 1;
}

// The stored balance is outside input (a tampered store can hold any int).
int GameManager::RewardedBalance(int balance) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // The limit is tested by subtraction because adding first could overflow a signed int. With a
    // reward of 1000, a balance of 2147483000 lies above 2147482647 and becomes the largest int.
    return balance > kMost - GlobalScripts::kLevelReward ? kMost : balance + GlobalScripts::kLevelReward;
}

// Reached from the delayed call, from either answer to the rate prompt, or straight from
// OnDeadAI_. m_rewarded lets the first of them pay and turns the rest away until OnTapNext clears
// it.
void GameManager::OnSuccess() {
    if (m_rewarded)
        return;
    m_rewarded = true;
    m_outcome = Outcome::Won;
    sky::PreferenceStore& store = sky::PreferenceStore::Default();
    const int balance = store.GetInt(PreferenceKeys::Total_Currency);
    store.SetInt(PreferenceKeys::Total_Currency, RewardedBalance(balance));
    const int unlocked = store.GetInt(PreferenceKeys::Unlocked, 0);
    // Only a level at or beyond the furthest unlocked one opens another: with 3 unlocked, winning
    // level 3 stores 4, while replaying level 1 changes nothing. This must precede Dia_Success,
    // which moves the index on; level 2 would otherwise count as level 3.
    if (GlobalScripts::CurrLevelIndex >= unlocked && unlocked < GlobalScripts::kLevelCount - 1)
        store.SetInt(PreferenceKeys::Unlocked, unlocked + 1);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Dia_Success();
}

void GameManager::OnSuccessRate() {
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Dia_Rate();
}

void GameManager::OnRated() {
    sky::PageOpener::Default().Open(sky::PageOpener::kStorePage);
    // The prompt is closed before OnSuccess opens the success panel, so the two are not up
    // together.
    if (GameDialogs* dialogs = Dialogs())
        SetActiveIfSet(dialogs->RateUsPanel, false);
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::Rated, 1);
    OnSuccess();
}

void GameManager::OnLater() {
    if (GameDialogs* dialogs = Dialogs())
        SetActiveIfSet(dialogs->RateUsPanel, false);
    OnSuccess();
    sky::PreferenceStore& store = sky::PreferenceStore::Default();
    store.SetInt(PreferenceKeys::RateSeen, store.GetInt(PreferenceKeys::RateSeen, 0) + 1);
}

// The count has to be raised before this call and has to hit the target exactly: with a target of
// 4, a call at 3 or at 5 does nothing.
void GameManager::OnDeadAI_() {
    if (m_outcome != Outcome::Open)
        return;
    const int level = GlobalScripts::CurrLevelIndex;
    if (level < 0 || level >= GlobalScripts::kLevelCount || CountDeadAI != KillTarget(level))
        return;
    // The last level has no successor, so it takes the NoNext path, which must find the outcome
    // still Open. Other levels pay at once, with no delay and no rate prompt.
    if (level == GlobalScripts::kLevelCount - 1) {
        OnSuccessAfter(true);
        return;
    }
    m_outcome = Outcome::Won;
    OnSuccess();
}

void GameManager::OnTapPause() {
    SetActiveIfSet(GameControls, false);
    SetMobileControls(false);
    GetWorld().SetTimeScale(0.0f);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Dia_Paused();
    sky::AnalyticsLogger::Default().LogEvent("Pause_Click");
}

void GameManager::OnTapResume() {
    // Dia_Resume expects time to be running again, so the scale is set first.
    GetWorld().SetTimeScale(1.0f);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Dia_Resume();
    sky::AnalyticsLogger::Default().LogEvent("Resume_Click");
}

void GameManager::OnTapRestart() {
    GetWorld().SetTimeScale(1.0f);
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Btn_Restart();
    ReloadScene();
    sky::AnalyticsLogger::Default().LogEvent("Restart_Click");
}

void GameManager::OnTapMain() {
    if (GameDialogs* dialogs = Dialogs())
        dialogs->Btn_Main();
    GetWorld().SetTimeScale(1.0f);
    GetWorld().Scenes().LoadScene(kMenuScene);
}

void GameManager::OnTapNext() {
    GetWorld().SetTimeScale(1.0f);
    MissionController* catalogue = MissionController::instance.Get();
    // The success dialog has already moved the index on, so the level just won is one below it.
    // This is taken before the wrap: after level 13 the index is 14, finished is 13, and the next
    // level becomes 0.
    const int finished = GlobalScripts::CurrLevelIndex - 1;
    if (catalogue && finished >= 0 && finished < GlobalScripts::kLevelCount) {
        SetActiveIfSet(catalogue->EnemyinLevels[static_cast<size_t>(finished)], false);
        SetActiveIfSet(catalogue->IntroLevels[static_cast<size_t>(finished)], false);
    }
    if (GlobalScripts::CurrLevelIndex > kLastLevelReachedByNext)
        GlobalScripts::CurrLevelIndex = 0;
    // A level already played in this scene has spent its intro and its enemies; so has a hero who died
    // after the win. Those start afresh from a reload of the scene at the level.
    MissionController* target = Catalogue();
    // The order matters: the hero is healed only once the target level is known to be playable in
    // place. Any failed test falls back to a reload, which keeps the new index.
    if (!target || !target->IsLevelFresh(GlobalScripts::CurrLevelIndex) || !ReviveHero()) {
        ReloadScene();
        return;
    }
    // Delayed calls left from the old outcome go before the level reopens; one firing later would
    // win or lose the new level.
    CancelInvoke();
    m_outcome = Outcome::Open;
    m_rewarded = false;
    target->selectlevelstart();
    if (GameDialogs* dialogs = Dialogs())
        SetActiveIfSet(dialogs->successPanel, false);
    SetActiveIfSet(ContinueBtn, true);
    CountDeadAI = 0;
    target->selectlevelIntro();
}

void GameManager::closeCAdds() {
    if (GameDialogs* dialogs = Dialogs()) {
        if (dialogs->mobileControls)
            dialogs->mobileControls->SetEnabled(true);
        SetActiveIfSet(dialogs->PauseBtn, true);
    }
    SetActiveIfSet(GameControls, true);
    SetActiveIfSet(CAdd, false);
    GetWorld().SetTimeScale(1.0f);
}

bool GameManager::ReviveHero() {
    // The hero is the scene's one ThirdPersonUserControl; his death removes it, and that cannot be undone.
    ThirdPersonUserControl* hero = GetWorld().FindObjectOfType<ThirdPersonUserControl>();
    if (!hero)
        return false;
    // Sent by name to the hero's object; true means a hero was found, as no reply is checked.
    hero->GetGameObject().SendMessage("ResetHealth");
    return true;
}

void GameManager::ReloadScene() {
    GetWorld().Scenes().LoadSceneAsync(GetWorld().Scenes().ActiveSceneName());
}

void GameManager::SetMobileControls(bool enabled) {
    if (MobileControls)
        MobileControls->SetEnabled(enabled);
}

void GameManager::SetPauseButton(bool active) {
    if (GameDialogs* dialogs = Dialogs())
        SetActiveIfSet(dialogs->PauseBtn, active);
}

// The component on the Missionhandler object comes first and the global instance is the fallback,
// so the result can still be null.
MissionController* GameManager::Catalogue() const {
    if (Missionhandler) {
        if (auto* catalogue = Missionhandler->GetComponent<MissionController>())
            return catalogue;
    }
    return MissionController::instance.Get();
}

}  // namespace skyline
