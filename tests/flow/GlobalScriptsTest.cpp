/*
 * Pins down what saved progress and level indices rely on: the exact text of the preference keys,
 * that values written through the process-wide store reach a later process, and that any level
 * index ends up within 0 to 19. The round trip writes in a forked child and reads in the parent,
 * so nothing but the file can carry the values over. Tests that touch static state, the current
 * level index or the default store, put it back or take it away at their end.
 */
#include "flow/GlobalScripts.h"

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/persistence/PreferenceStore.h"
#include "support/ScratchFolder.h"

namespace skyline {
namespace {

namespace Keys = PreferenceKeys;

/// Every saved-progress key the game writes, each with a value no other key has.
std::vector<std::pair<std::string, int>> EveryKeyWithAValue() {
    std::vector<std::pair<std::string, int>> keys = {
        {"Total_Currency", 123456}, {"Unlocked", 7},        {"Tank1", 5},  {"CurrentMission", 19},
        {"MyPlayers", 3},           {"PlayerPrice", 2},     {"Buyed", 4},  {"RateSeen", 2},
        {"Rated", 1},               {"InventoryStoredToLoad", 1},         {"GDPRConsentAd", 1},
        {"Total_Currency", -250},  // a second write of the same key wins
    };
    // The names are spelled out here instead of built with OwnedHero, so the file is checked
    // against the literal text. Adding 100 gives each hero key its own number: car1 holds 101 and
    // car7 holds 107.
    for (int k = Keys::kFirstOwnedHeroKey; k <= Keys::kLastOwnedHeroKey; ++k)
        keys.emplace_back("car" + std::to_string(k), 100 + k);
    return keys;
}

// Saved values are found by these strings alone. Changing one would leave progress already stored
// under the old name unread, so the expected side is written as literals.
TEST(GlobalScriptsTest, KeyNamesAreTheOnesTheStoreHolds) {
    const std::pair<const char*, const char*> names[] = {
        {Keys::Total_Currency, "Total_Currency"},
        {Keys::Unlocked, "Unlocked"},
        {Keys::Tank1, "Tank1"},
        {Keys::CurrentMission, "CurrentMission"},
        {Keys::MyPlayers, "MyPlayers"},
        {Keys::PlayerPrice, "PlayerPrice"},
        {Keys::Buyed, "Buyed"},
        {Keys::RateSeen, "RateSeen"},
        {Keys::Rated, "Rated"},
        {Keys::InventoryStoredToLoad, "InventoryStoredToLoad"},
        {Keys::GDPRConsentAd, "GDPRConsentAd"},
    };
    for (const auto& [name, expected] : names)
        EXPECT_STREQ(name, expected);
    EXPECT_EQ(Keys::OwnedHero(1), "car1");
    EXPECT_EQ(Keys::OwnedHero(7), "car7");
}

TEST(GlobalScriptsTest, EveryKeyWrittenByOneProcessIsReadBackByTheNext) {
    sky::test::ScratchFolder folder("skyline-keys");
    const auto file = folder / sky::PreferenceStore::kFileName;
    // A child process stands for an earlier run of the game. What it installs as the default store
    // stays in its own copy of memory, so the parent can learn the values only from the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes through the process-wide store, as the game does, and ends without any clean-up.
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>(file));
        for (const auto& [key, value] : EveryKeyWithAValue())
            sky::PreferenceStore::Default().SetInt(key, value);
        // _exit skips destructors and exit handlers, so each value must have reached the file
        // without help from a shutdown. Code 3 tells the parent that the store was not persistent.
        _exit(sky::PreferenceStore::Default().IsPersistent() ? 0 : 3);
    }
    int status = 0;
    // Waiting for the child makes sure that its writing is over before the file is opened again.
    // WEXITSTATUS has a meaning only after WIFEXITED, hence the order of the checks.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's store did not reach its file";

    sky::PreferenceStore reopened(file);
    // The map folds repeated keys to their last value, so Total_Currency is expected to read -250
    // and not 123456.
    std::map<std::string, int> expected;
    for (const auto& [key, value] : EveryKeyWithAValue())
        expected[key] = value;
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        // No key in the table holds -1, so the fallback cannot pass for a stored value.
        EXPECT_EQ(reopened.GetInt(key, -1), value) << key;
    }
}

TEST(GlobalScriptsTest, LevelIndicesOutsideTheCatalogueAreClamped) {
    const std::pair<int, int> cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {13, 13}, {19, 19}, {20, 19}, {INT_MAX, 19}};
    for (const auto& [index, clamped] : cases)
        EXPECT_EQ(GlobalScripts::ClampLevelIndex(index), clamped) << index;

    // The index is static and shared with the other tests of this program. EXPECT does not leave
    // the function, so the line that restores it is reached even when the check fails.
    const int saved = GlobalScripts::CurrLevelIndex;
    GlobalScripts::CurrLevelIndex = 20;
    EXPECT_EQ(GlobalScripts::CurrentLevel(), 19);
    GlobalScripts::CurrLevelIndex = saved;
}

TEST(GlobalScriptsTest, StoredLevelToContinueReadsCurrentMissionIntoTheCatalogue) {
    // A store made without a file starts empty, which stands for a fresh installation. It is
    // removed at the end, so later tests do not find the last stored mission.
    sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>());
    EXPECT_EQ(GlobalScripts::StoredLevelToContinue(), 0) << "a fresh installation continues from level 0";
    const std::pair<int, int> cases[] = {{5, 5}, {19, 19}, {20, 19}, {-3, 0}};
    for (const auto& [stored, level] : cases) {
        sky::PreferenceStore::Default().SetInt(Keys::CurrentMission, stored);
        EXPECT_EQ(GlobalScripts::StoredLevelToContinue(), level) << stored;
    }
    sky::PreferenceStore::InstallDefault(nullptr);
}

}  // namespace
}  // namespace skyline
