#pragma once
// On a loading screen: an interstitial at MainMenu and the large banner when it is shown, the small banner
// when it is hidden; its banner goes when the screen is removed.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Zelk_LoadingAd : public sky::Behaviour {
    SKY_COMPONENT(Zelk_LoadingAd, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<Zelk_LoadingAd>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    AdPlacement BigBan_place = AdPlacement::Default;    ///< the large banner while the panel is up
    AdPlacement SmartBan_place = AdPlacement::Default;  ///< the small banner once it goes away

private:
    sky::BannerView m_view = 0;
};

}  // namespace skyline
