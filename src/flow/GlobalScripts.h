#pragma once
// What the game shares beyond one scene: the level being played (a process-wide static) and the names of the
// saved-progress keys in the preference store. Every reader and writer of a key uses these names; the store
// itself (sky::PreferenceStore::Default()) puts each write on disk before the call returns, so nothing here
// buffers or flushes.
//
// Keys (all 32-bit integers; a key never written reads as the default its reader gives):
//   Total_Currency        the player's money; +1000 per won level, minus the price of a bought hero
//   Unlocked              highest open level index on the level panel (0-based)
//   Tank1                 number of open levels on the level-button screen
//   CurrentMission        the level to continue from (0-based); the tour runs when it reads 1 there
//   MyPlayers, PlayerPrice the hero shown (and chosen) on the carousel, and its price-list index
//   car1 .. car7          1 once hero k is bought (hero 0 is always owned)
//   Buyed                 the hero bought last
//   RateSeen, Rated       how often the rate prompt was put off; 1 once the player went to rate the game
//   InventoryStoredToLoad 1 after a clean quit, 0 after a restart or a time-up
//   GDPRConsentAd         1 once the player agreed to the privacy and advertising notice

#include <string>
#include <string_view>

namespace skyline {

namespace PreferenceKeys {
inline constexpr const char* Total_Currency = "Total_Currency";
inline constexpr const char* Unlocked = "Unlocked";
inline constexpr const char* Tank1 = "Tank1";
inline constexpr const char* CurrentMission = "CurrentMission";
inline constexpr const char* MyPlayers = "MyPlayers";
inline constexpr const char* PlayerPrice = "PlayerPrice";
inline constexpr const char* Buyed = "Buyed";
inline constexpr const char* RateSeen = "RateSeen";
inline constexpr const char* Rated = "Rated";
inline constexpr const char* InventoryStoredToLoad = "InventoryStoredToLoad";
inline constexpr const char* GDPRConsentAd = "GDPRConsentAd";
/// The ownership keys run from "car1" to "car7".
inline constexpr int kFirstOwnedHeroKey = 1;
inline constexpr int kLastOwnedHeroKey = 7;
/// "car" followed by the hero index: the ownership key of hero `heroIndex` (1 to 7).
std::string OwnedHero(int heroIndex);
}  // namespace PreferenceKeys

class GlobalScripts {
public:
    /// The levels of the play scene's catalogue: indices 0 to kLevelCount − 1.
    static constexpr int kLevelCount = 20;
    /// The money a won level pays.
    static constexpr int kLevelReward = 1000;

    /// 0-based index of the level being played; starts at 0 with the process and lives across scene loads.
    static int CurrLevelIndex;

    /// `index` brought into the catalogue (a hand-edited store or a count one past the last level must never
    /// index beyond the twenty levels).
    static int ClampLevelIndex(int index);
    /// CurrLevelIndex brought into the catalogue: what every reader that indexes level data uses.
    static int CurrentLevel() { return ClampLevelIndex(CurrLevelIndex); }
    /// "CurrentMission" as the level to continue from (absent: 0), clamped into the catalogue.
    static int StoredLevelToContinue();
};

}  // namespace skyline
