/*
 * Holds the level being played and brings stored or counted level numbers into the catalogue's
 * range, so that 20 becomes 19 and -1 becomes 0.
 */
#include "flow/GlobalScripts.h"

#include <algorithm>

#include "platform/persistence/PreferenceStore.h"

namespace skyline {

std::string PreferenceKeys::OwnedHero(int heroIndex) {
    return "car" + std::to_string(heroIndex);
}

int GlobalScripts::CurrLevelIndex = 0;

int GlobalScripts::ClampLevelIndex(int index) {
    return std::clamp(index, 0, kLevelCount - 1);
}

int GlobalScripts::StoredLevelToContinue() {
    return ClampLevelIndex(sky::PreferenceStore::Default().GetInt(PreferenceKeys::CurrentMission, 0));
}

}  // namespace skyline
