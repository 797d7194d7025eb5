#include "autoplay/AutoplayRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "autoplay/ResidentMemory.h"
#include "combat/HealthManager.h"
#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {

constexpr double kSoakProgressInterval = 600.0;  ///< a soak reports every ten simulated minutes

// The buttons of each moment, by the operation they run. The rate prompt may come between a win and its
// dialog; "later" takes the reward without leaving the game.
const std::vector<std::string> kToPlay = {"Skip", "StartGame", "OnLater"};
const std::vector<std::string> kToNext = {"OnLater", "OnTapNext"};
const std::vector<std::string> kToRestart = {"OnTapRestart"};
const std::vector<std::string> kToPause = {"OnTapPause"};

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
            }
            break;
        case Phase::Playing:
            WatchPlay();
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
    if (Soaking()) {
        ReportSoakProgress();
        // A soak ends on its hour, between levels; one still being played is finished first.
        if (m_world.GetTime().time >= *m_plan.soakHours * 3600.0 && m_phase != Phase::Playing)
            m_finished = true;
    }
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
        m_finished = true;
        m_pilot.LetGo();
        return;
    }
    // A win has already moved the level index on: "next" plays it, except past the last level it reaches,
    // where it starts over at level 0 and "restart" (a reload at the index) is the way on.
    if (won && next == GlobalScripts::CurrLevelIndex) {
        m_pilot.SetWantedButtons(next <= GameManager::kLastLevelReachedByNext ? kToNext : kToRestart);
        return;
    }
    MoveOn(next);
    m_pilot.SetWantedButtons(timedOut ? kToPause : kToRestart);
}

// After a level lost for good, or a wrap-around of the soak, the run picks the next level as the level
// selection does, and restarts the scene into it.
void AutoplayRun::MoveOn(int next) {
    GlobalScripts::CurrLevelIndex = next;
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
    if (sky::GameObject* hero = m_world.FindWithTag("Player")) {
        if (const auto* health = hero->GetComponent<HealthManager>()) {
            result.health = std::max(health->hp, 0);
            result.maxHealth = health->HP;
        }
    }
    if (const GameManager* manager = GameManager::instance.Get())
        result.killed = manager->CountDeadAI;
    m_results.push_back(result);
    char line[160];
    std::snprintf(line, sizeof line, "level %d: %s%s in %.1f s of game time, health %d/%d, %d killed%s\n",
                  result.level, won ? "won" : "failed", timedOut ? " (time limit)" : "", result.gameSeconds,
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
    std::snprintf(line, sizeof line, "soak %s simulated: %ld won, %ld failed, resident %.1f MB, %lld s wall\n",
                  Clock(now).c_str(), static_cast<long>(won), static_cast<long>(m_results.size() - won),
                  ResidentMegabytes(), static_cast<long long>(WallSeconds() - m_wallStarted));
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
                          {"gameSeconds", r.gameSeconds},
                          {"health", r.health},
                          {"maxHealth", r.maxHealth},
                          {"killed", r.killed},
                          {"timedOut", r.timedOut}});
    }
    return {{"levels", levels},
            {"won", won},
            {"failed", static_cast<int>(m_results.size()) - won},
            {"gameSeconds", m_world.GetTime().time},
            {"wallSeconds", WallSeconds() - m_wallStarted},
            {"residentMB", ResidentMegabytes()}};
}

}  // namespace skyline
