#pragma once
// What the offline house back end shows at each placement: the game's own news, from the saved progress.
// Shop-side placements point at the heroes still to buy, loading and menu placements at the levels open,
// the rest give a play tip (a different one each time).

#include "platform/services/HouseAdService.h"

namespace skyline {

class HouseAdCreatives {
public:
    /// Heroes on the carousel; hero 0 is always owned.
    static constexpr int kHeroCount = 4;

    /// The creative for `placement` (an AdPlacement number).
    sky::HouseAdCreative ForPlacement(int placement);

private:
    static sky::HouseAdCreative HeroesToBuy();
    static sky::HouseAdCreative LevelsOpen();
    sky::HouseAdCreative NextTip();

    int m_nextTip = 0;
};

}  // namespace skyline
