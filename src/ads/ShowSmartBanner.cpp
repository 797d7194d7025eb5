/*
 * Takes one banner slot in Awake and reuses it for each show on enable and each hide on disable.
 */
#include "ads/ShowSmartBanner.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void ShowSmartBanner::Describe(sky::TypeBuilder<ShowSmartBanner>& t) {
    t.Field("SmartBan_place", &ShowSmartBanner::SmartBan_place);
}

void ShowSmartBanner::Awake() {
    m_view = Zelk_Ads::NewBannerView();
}

void ShowSmartBanner::OnEnable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->ShowSmartBanner(m_view, SmartBan_place);
}

void ShowSmartBanner::OnDisable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->HideBanner(m_view);
}

void ShowSmartBanner::OnDestroy() {
    // OnDisable may have hidden this view already; hiding it again covers a removal that comes
    // without a disable.
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->HideBanner(m_view);
}

}  // namespace skyline
