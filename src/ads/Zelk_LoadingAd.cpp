/*
 * Keeps one banner slot for the life of a loading screen: enable asks for an interstitial and the
 * BigBan_place banner, and disable puts SmartBan_place in the same slot.
 */
#include "ads/Zelk_LoadingAd.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void Zelk_LoadingAd::Describe(sky::TypeBuilder<Zelk_LoadingAd>& t) {
    t.Field("BigBan_place", &Zelk_LoadingAd::BigBan_place);
    t.Field("SmartBan_place", &Zelk_LoadingAd::SmartBan_place);
}

void Zelk_LoadingAd::Awake() {
    m_view = Zelk_Ads::NewBannerView();
}

void Zelk_LoadingAd::OnEnable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld())) {
        ads->ShowInterstitial(AdPlacement::MainMenu);
        ads->ShowSmartBanner(m_view, BigBan_place);
    }
}

void Zelk_LoadingAd::OnDisable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->ShowSmartBanner(m_view, SmartBan_place);
}

void Zelk_LoadingAd::OnDestroy() {
    // OnDisable leaves a banner up, so without this hide it could outlive the screen.
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->HideBanner(m_view);
}

}  // namespace skyline
