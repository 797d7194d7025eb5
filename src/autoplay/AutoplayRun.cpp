#include "autoplay/AutoplayRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <ostream>

#include <nlohmann/json.hpp>

#include "autoplay/ResidentMemory.h"
#include "combat/HealthManager.h"
#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "missions/ObjectiveHandler.h"
#include "heroes/CameraAnimMove.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/MinimapMarker.h"

namespace skyline {

namespace {

constexpr double kSoakProgressInterval = 600.0;  ///< a soak reports every ten simulated minutes

// The buttons of each moment, by the operation they run. The rate prompt may come between a win and its
// dialog; "later" takes the reward without leaving the game.
const std::vector<Pilot::Wish> kToPlay = {"Skip", "StartGame", "OnLater"};
const std::vector<Pilot::Wish> kToNext = {"OnLater", "OnTapNext"};
const std::vector<Pilot::Wish> kToRestart = {"OnTapRestart"};
const std::vector<Pilot::Wish> kToPause = {"OnTapPause"};
const std::vector<Pilot::Wish> kToMenu = {"OnLater", "OnTapMain", "OnTapPause"};
const std::vector<Pilot::Wish> kToShop = {"OnClickNewGame"};

// The screens of a round trip, and the one level that every visit of the level-button screen finds open.
constexpr std::string_view kMenuScene = "MainMenu_664";
constexpr std::string_view kShopScene = "HeroSelection";
constexpr std::string_view kLevelScreen = "LevelSelection_LS3";
constexpr const char* kLevelScreenFirstLevel = "OnBtnLevel1";

int StoredInt(const char* key) {
    return sky::PreferenceStore::Default().GetInt(key);
}

int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Active(const sky::Ref<sky::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

bool ParseLevel(std::string_view text, int& level) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), level);
    return failure == std::errc() && end == text.data() + text.size() && level >= 0 &&
           level < GlobalScripts::kLevelCount;
}

std::string Clock(double seconds) {
    const auto total = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

}  // namespace

bool AutoplayRun::ParseLevels(std::string_view text, int& first, int& last, std::string& error) {
    const size_t dash = text.find('-');
    const std::string_view from = text.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? from : text.substr(dash + 1);
    if (!ParseLevel(from, first) || !ParseLevel(to, last) || last < first) {
        error = sky::Concat("--autoplay-levels: expected a level or a range of levels in 0..",
                            GlobalScripts::kLevelCount - 1, " such as 0-19 or 4, not '", text, "'");
        return false;
    }
    return true;
}

AutoplayRun::AutoplayRun(sky::World& world, Plan plan, std::ostream& out)
    : m_world(world), m_plan(plan), m_out(out), m_pilot(world), m_level(plan.first) {
    m_pilot.SetWantedButtons(kToPlay);
    m_nextProgress = kSoakProgressInterval;
    m_wallStarted = WallSeconds();
}

bool AutoplayRun::AllWon() const {
    if (m_results.empty())
        return false;
    return std::all_of(m_results.begin(), m_results.end(), [](const LevelResult& r) { return r.won; });
}

void AutoplayRun::BeforeFrame() {
    if (m_finished)
        return;
    m_pilot.Think();
    const bool clicked = m_pilot.Clicks() != m_seenClicks;
    m_seenClicks = m_pilot.Clicks();
    switch (m_phase) {
        case Phase::WaitingForPlay:
            if (clicked && m_pilot.LastClicked() == "StartGame") {
                m_phase = Phase::Playing;
                m_level = GlobalScripts::CurrLevelIndex;
                m_playStarted = m_world.GetTime().time;
            } else if (m_frames == 1 && IsFreePlay()) {  // after the scene's first frame, marks and all
                BeginFreePlay();
            }
            break;
        case Phase::FreePlay:
            WatchFreePlay();
            break;
        case Phase::Playing:
            WatchPlay();
            break;
        case Phase::RoundTrip:
            GuideRoundTrip(clicked);
            break;
        case Phase::GivingUp:
            if (clicked && m_pilot.LastClicked() == "OnTapPause")
                m_pilot.SetWantedButtons(kToRestart);
            [[fallthrough]];
        case Phase::Leaving:
            if (clicked && (m_pilot.LastClicked() == "OnTapNext" || m_pilot.LastClicked() == "OnTapRestart")) {
                m_phase = Phase::WaitingForPlay;
                m_pilot.SetWantedButtons(kToPlay);
            }
            break;
    }
    ++m_frames;
    if (Soaking()) {
        ReportSoakProgress();
        // A soak ends on its hour, between levels; one still being played is finished first.
        if (m_world.GetTime().time >= *m_plan.soakHours * 3600.0 && m_phase != Phase::Playing)
            m_finished = true;
    }
}

bool AutoplayRun::IsFreePlay() const {
    // A fight scene of its own: a hero and no objective chain, so no play button and no level to win.
    const ObjectiveHandler* objectives = ObjectiveHandler::instance.Get();
    return (!objectives || objectives->AllObjectives.empty()) && m_world.FindWithTag("Player");
}

int AutoplayRun::MarkedEnemies() const {
    // An enemy's minimap mark goes with its life.
    const auto* markers = m_world.FindSystem<sky::MinimapMarkers>();
    return markers ? static_cast<int>(markers->All().size()) : 0;
}

void AutoplayRun::BeginFreePlay() {
    m_phase = Phase::FreePlay;
    m_level = kFreePlay;
    m_playStarted = m_world.GetTime().time;
    m_enemiesAtStart = MarkedEnemies();
    if (m_enemiesAtStart == 0) {
        m_out << "free play: no marked enemy to fight, nothing to win\n" << std::flush;
        Finish();
    }
}

void AutoplayRun::WatchFreePlay() {
    // Won when every marked enemy is down, lost when the hero is.
    const sky::GameObject* hero = m_world.FindWithTag("Player");
    const auto* health = hero ? hero->GetComponent<HealthManager>() : nullptr;
    const bool dead = !health || health->hp <= 0;
    const bool timedOut = m_world.GetTime().time - m_playStarted > m_plan.levelTimeLimit;
    if (!dead && !timedOut && MarkedEnemies() > 0)
        return;
    Record(!dead && !timedOut, timedOut);
    Finish();
}

void AutoplayRun::Finish() {
    m_finished = true;
    m_pilot.LetGo();
}

void AutoplayRun::WatchPlay() {
    GameDialogs* dialogs = GameDialogs::instance.Get();
    if (!dialogs)
        return;
    if (Active(dialogs->successPanel)) {
        Conclude(true, false);
    } else if (Active(dialogs->failedPanel)) {
        Conclude(false, false);
    } else if (m_world.GetTime().time - m_playStarted > m_plan.levelTimeLimit) {
        Conclude(false, true);
    }
}

void AutoplayRun::Conclude(bool won, bool timedOut) {
    const bool retry = !won && m_attempt < m_plan.attempts;
    if (!retry)
        Record(won, timedOut);
    m_phase = timedOut ? Phase::GivingUp : Phase::Leaving;
    if (retry) {
        ++m_attempt;
        m_pilot.SetWantedButtons(timedOut ? kToPause : kToRestart);
        return;
    }
    m_attempt = 1;
    const int next = NextInPlan(m_level);
    if (next < 0) {
        Finish();
        return;
    }
    // Levels are chosen where a player chooses them, on the menu's level panel, as far as it has them open.
    const bool open = next <= StoredInt(PreferenceKeys::Unlocked);
    // A soak starting the levels over goes out to the menu and back in.
    if (Soaking() && next == m_plan.first && open) {
        StartRoundTrip(next, true);
        return;
    }
    // A win has already moved the level index on: "next" plays it, except past the last level it reaches,
    // where it starts over at level 0 and "restart" (a reload at the index) is the way on.
    if (won && next == GlobalScripts::CurrLevelIndex) {
        m_pilot.SetWantedButtons(next <= GameManager::kLastLevelReachedByNext ? kToNext : kToRestart);
        return;
    }
    if (open) {
        StartRoundTrip(next, false);
        return;
    }
    MoveOn(next);
    m_pilot.SetWantedButtons(timedOut ? kToPause : kToRestart);
}

// The level after one lost for good that the level panel has locked, which no player could choose: the run
// picks it as the level selection does, and restarts the scene into it.
void AutoplayRun::MoveOn(int next) {
    GlobalScripts::CurrLevelIndex = next;
}

void AutoplayRun::StartRoundTrip(int level, bool mayShop) {
    m_phase = Phase::RoundTrip;
    m_tripLevel = level;
    m_tripViaShop = mayShop && m_trips % 2 == 1 && level == 0;
    ++m_trips;
    m_wantedHero = (m_lastHero + 1) % CameraAnimMove::kHeroCount;
    m_pilot.SetWantedButtons(kToMenu);
}

void AutoplayRun::GuideRoundTrip(bool clicked) {
    if (clicked) {
        const std::string& operation = m_pilot.LastClicked();
        if (operation == "SelectLevel" || operation == kLevelScreenFirstLevel) {
            m_phase = Phase::WaitingForPlay;
            m_pilot.SetWantedButtons(kToPlay);
            return;
        }
        m_heroesBought += operation == "onYesButtonPressed" ? 1 : 0;
    }
    const std::string& scene = m_world.Scenes().ActiveSceneName();
    if (scene == kMenuScene) {
        if (m_tripViaShop) {
            m_pilot.SetWantedButtons(kToShop);
        } else {
            m_pilot.SetWantedButtons({{"SelectLevel", m_tripLevel}, "OnPlayButtonClicked"});
        }
    } else if (scene == kShopScene) {
        m_pilot.SetWantedButtons(ShopWishes());
    } else if (scene == kLevelScreen) {
        m_pilot.SetWantedButtons({kLevelScreenFirstLevel});
    }
}

// What a player does on the carousel: arrows to the hero he wants, then on with him if he is owned, or buy
// and confirm when the money on screen covers his price; too dear, he settles for the free hero 0.
std::vector<Pilot::Wish> AutoplayRun::ShopWishes() {
    const auto* shop = m_world.FindObjectOfType<CameraAnimMove>();
    if (!shop)
        return {};
    if (Active(shop->Are_You_Sure))
        return {"onYesButtonPressed"};
    const int shown = StoredInt(PreferenceKeys::MyPlayers);
    if (shown != m_wantedHero)
        return {shown < m_wantedHero ? "Right_Pressed" : "Left_Pressed"};
    if (CameraAnimMove::IsOwned(shown))
        return {"ButtonNexLevel"};
    const auto price = static_cast<size_t>(shown) < shop->Players_Price.size()
                           ? shop->Players_Price[static_cast<size_t>(shown)]
                           : std::numeric_limits<int>::max();
    if (StoredInt(PreferenceKeys::Total_Currency) >= price)
        return {"onBuyButtonPressed"};
    m_wantedHero = 0;
    return {"Left_Pressed"};
}

int AutoplayRun::NextInPlan(int level) const {
    if (level < m_plan.last)
        return level + 1;
    if (Soaking() && m_world.GetTime().time < *m_plan.soakHours * 3600.0)
        return m_plan.first;
    return -1;
}

void AutoplayRun::Record(bool won, bool timedOut) {
    LevelResult result;
    result.level = m_level;
    result.won = won;
    result.attempts = m_attempt;
    result.gameSeconds = m_world.GetTime().time - m_playStarted;
    result.timedOut = timedOut;
    result.hero = StoredInt(PreferenceKeys::MyPlayers);
    m_heroChanges += result.hero != m_lastHero ? 1 : 0;
    m_lastHero = result.hero;
    if (sky::GameObject* hero = m_world.FindWithTag("Player")) {
        if (const auto* health = hero->GetComponent<HealthManager>()) {
            result.health = std::max(health->hp, 0);
            result.maxHealth = health->HP;
        }
    }
    if (m_phase == Phase::FreePlay) {
        result.killed = m_enemiesAtStart - MarkedEnemies();
    } else if (const GameManager* manager = GameManager::instance.Get()) {
        result.killed = manager->CountDeadAI;
    }
    m_results.push_back(result);
    const std::string what = result.level == kFreePlay ? "free play" : sky::Concat("level ", result.level);
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s%s in %.1f s of game time, health %d/%d, %d killed%s\n",
                  what.c_str(), won ? "won" : "failed", timedOut ? " (time limit)" : "", result.gameSeconds,
                  result.health, result.maxHealth, result.killed,
                  result.attempts > 1 ? sky::Concat(", attempt ", result.attempts).c_str() : "");
    m_out << line << std::flush;
}

void AutoplayRun::ReportSoakProgress() {
    const double now = m_world.GetTime().time;
    if (now < m_nextProgress)
        return;
    m_nextProgress += kSoakProgressInterval;
    const auto won = std::count_if(m_results.begin(), m_results.end(), [](const LevelResult& r) { return r.won; });
    char line[160];
    std::snprintf(line, sizeof line,
                  "soak %s simulated: %ld won, %ld failed, %d round trips, %d heroes bought, resident %.1f MB, "
                  "%lld s wall\n",
                  Clock(now).c_str(), static_cast<long>(won), static_cast<long>(m_results.size() - won), m_trips,
                  m_heroesBought, ResidentMegabytes(), static_cast<long long>(WallSeconds() - m_wallStarted));
    m_out << line << std::flush;
}

nlohmann::json AutoplayRun::Summary() const {
    nlohmann::json levels = nlohmann::json::array();
    int won = 0;
    for (const LevelResult& r : m_results) {
        won += r.won ? 1 : 0;
        levels.push_back({{"level", r.level},
                          {"won", r.won},
                          {"attempts", r.attempts},
                          {"hero", r.hero},
                          {"gameSeconds", r.gameSeconds},
                          {"health", r.health},
                          {"maxHealth", r.maxHealth},
                          {"killed", r.killed},
                          {"timedOut", r.timedOut}});
    }
    return {{"levels", levels},
            {"won", won},
            {"failed", static_cast<int>(m_results.size()) - won},
            {"roundTrips", m_trips},
            {"heroesBought", m_heroesBought},
            {"heroChanges", m_heroChanges},
            {"busThrows", m_pilot.VehicleThrows()},
            {"hammerThrows", m_pilot.HammerThrows()},
            {"gameSeconds", m_world.GetTime().time},
            {"wallSeconds", WallSeconds() - m_wallStarted},
            {"residentMB", ResidentMegabytes()}};
}

}  // namespace skyline
