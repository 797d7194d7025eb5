/*
 * Writes the text of the game's own ad cards. ForPlacement picks one of three builders by
 * placement: heroes still to buy, levels open, or a playing tip. The first two read the saved
 * preferences on each call, so their text follows purchases and wins; the tips rotate through a
 * position kept in the object.
 */
#include "ads/HouseAdCreatives.h"

#include <iterator>

#include "ads/AdPlacement.h"
#include "flow/GlobalScripts.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"

namespace skyline {

namespace {

constexpr const char* kTips[] = {
    "Jump at a wall to grab it, then crawl up, across and over the roofs.",
    "A web shot takes all of a street fighter's health: save it for the big ones.",
    "Sprint between fights and roll to cover the last metres.",
    "Lift a parked car and throw it into a group of enemies.",
    "The hammer slows time as it flies: watch where it lands, then call it back.",
};

}  // namespace

// Numbers without a case of their own, such as OnPause (6) or one outside the enum, get a tip.
sky::HouseAdCreative HouseAdCreatives::ForPlacement(int placement) {
    switch (static_cast<AdPlacement>(placement)) {
        case AdPlacement::SelectionScene:
        case AdPlacement::StoreScene:
        case AdPlacement::onReward:
        case AdPlacement::OnSuccess:
            return HeroesToBuy();
        case AdPlacement::MainMenu:
        case AdPlacement::LoadingScene1:
        case AdPlacement::LoadingScene2:
        case AdPlacement::FinalScene:
            return LevelsOpen();
        default:
            return NextTip();
    }
}

sky::HouseAdCreative HouseAdCreatives::HeroesToBuy() {
    const sky::PreferenceStore& store = sky::PreferenceStore::Default();
    int notOwned = 0;
    // Hero 0 is left out of the count. Only a stored 1 means owned; a missing key reads as 0.
    for (int hero = 1; hero < kHeroCount; ++hero)
        notOwned += store.GetInt(PreferenceKeys::OwnedHero(hero), 0) == 1 ? 0 : 1;
    const int money = store.GetInt(PreferenceKeys::Total_Currency, 0);
    if (notOwned == 0)
        return {"Every hero is yours", sky::Concat("Pick a look in the hero shop. Balance: $", money, ".")};
    return {sky::Concat(notOwned, notOwned == 1 ? " hero waits" : " heroes wait", " in the shop"),
            sky::Concat("Each won level pays $", GlobalScripts::kLevelReward, ". Balance: $", money, ".")};
}

sky::HouseAdCreative HouseAdCreatives::LevelsOpen() {
    // The stored index starts at 0, hence the + 1: an index of 3 within range means 4 levels open.
    const int open = GlobalScripts::ClampLevelIndex(sky::PreferenceStore::Default().GetInt(PreferenceKeys::Unlocked, 0)) + 1;
    return {sky::Concat(open, " of ", GlobalScripts::kLevelCount, " levels open"),
            "Win the highest open level to unlock the next one."};
}

sky::HouseAdCreative HouseAdCreatives::NextTip() {
    const char* tip = kTips[m_nextTip];
    // Wraps round after the last of the five tips: (4 + 1) % 5 = 0.
    m_nextTip = (m_nextTip + 1) % static_cast<int>(std::size(kTips));
    return {"Tip", tip};
}

}  // namespace skyline
