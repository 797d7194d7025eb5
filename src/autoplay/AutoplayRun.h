#pragma once
// A run of the autoplay pilot over a range of levels of the play scene (`--autoplay-levels A-B`), or a soak
// that loops through them for hours of game time (`--soak HOURS`). It decides which dialog buttons the pilot
// presses (play; the rate prompt's "later"; next after a win; restart after a loss while attempts remain)
// and keeps the score: one line per level (level, won or failed, game time, the hero's health at the end,
// enemies killed) and a JSON summary. Choosing the next level after one that was lost for good is the one thing
// it sets itself, the way the level selection does, and only when the level panel has that level locked;
// everything else goes through the pilot's input: a level lost for good is followed by a trip out to the main
// menu and back in through its level panel to the next one.
//
// A soak goes round through the menus each time it starts the levels over: back to the main menu, and in
// again through its level panel, or, every other time, through a new game, the hero shop (the next hero along
// is bought when the money is there and becomes the one played) and the level-button screen.
//
// A fight scene of its own (a hero and no objective chain, so no play button) is played at once and gives one
// result: won when every marked enemy is down, failed when the hero falls or the time limit passes. A scene
// with no marked enemy has nothing to win: the run says so and ends, with no result (and exit code 1).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "autoplay/Pilot.h"

namespace sky {
class World;
}  // namespace sky

namespace skyline {

struct LevelResult {
    int level = 0;           ///< 0-based level index; kFreePlay in a fight scene of its own
    bool won = false;
    int attempts = 1;        ///< plays of the level, the last one counted
    double gameSeconds = 0;  ///< game time of the last attempt, from the play button to the outcome
    int hero = 0;            ///< the hero played (the shop's choice)
    int health = 0;          ///< the hero's health at the end (0 when he died)
    int maxHealth = 0;
    int killed = 0;          ///< enemies killed in the last attempt
    bool timedOut = false;   ///< the last attempt ran past the time limit
};

/// The level of a free-play result: a fight scene of its own, with no objective chain and no play button.
constexpr int kFreePlay = -1;

class AutoplayRun {
public:
    struct Plan {
        int first = 0;
        int last = 0;
        int attempts = 2;                  ///< plays of a level before it counts as failed
        std::optional<double> soakHours;   ///< loop through the levels for this much game time
        double levelTimeLimit = 600.0;     ///< game seconds before an attempt is given up
    };

    /// Reads "A-B" or "A" (levels 0 to 19); false with a message saying what was expected.
    static bool ParseLevels(std::string_view text, int& first, int& last, std::string& error);

    AutoplayRun(sky::World& world, Plan plan, std::ostream& out);

    /// The pilot's turn and the bookkeeping; call once before every frame.
    void BeforeFrame();
    bool Finished() const { return m_finished; }
    /// Every level of the plan was played and won.
    bool AllWon() const;
    const std::vector<LevelResult>& Results() const { return m_results; }
    nlohmann::json Summary() const;

private:
    enum class Phase { WaitingForPlay, Playing, FreePlay, GivingUp, Leaving, RoundTrip };

    bool IsFreePlay() const;
    int MarkedEnemies() const;
    void BeginFreePlay();
    void WatchFreePlay();
    void Finish();
    void WatchPlay();
    void Conclude(bool won, bool timedOut);
    void Record(bool won, bool timedOut);
    void MoveOn(int next);
    /// Out to the menu and back in to `level`, by the shop every other time when `mayShop`.
    void StartRoundTrip(int level, bool mayShop);
    /// Chooses the buttons of the screen on show, and sees the trip end with a level chosen.
    void GuideRoundTrip(bool clicked);
    std::vector<Pilot::Wish> ShopWishes();
    void ReportSoakProgress();
    int NextInPlan(int level) const;
    bool Soaking() const { return m_plan.soakHours.has_value(); }

    sky::World& m_world;
    Plan m_plan;
    std::ostream& m_out;
    Pilot m_pilot;
    Phase m_phase = Phase::WaitingForPlay;
    int m_seenClicks = 0;
    int m_level = 0;
    int m_attempt = 1;
    double m_playStarted = 0.0;
    std::vector<LevelResult> m_results;
    bool m_finished = false;
    double m_nextProgress = 0.0;
    int m_tripLevel = 0;      ///< the level the round trip goes back in to
    bool m_tripViaShop = false;
    int m_trips = 0;          ///< round trips begun
    int m_wantedHero = 0;     ///< the hero the shop visit is for
    int m_heroesBought = 0;
    int m_heroChanges = 0;
    int m_lastHero = 0;       ///< the hero of the last level played
    int64_t m_wallStarted = 0;
    int64_t m_frames = 0;      ///< frames run so far
    int m_enemiesAtStart = 0;  ///< marked enemies when free play began
};

}  // namespace skyline
