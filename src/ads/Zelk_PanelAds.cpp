/*
 * Takes one banner slot in Awake and switches it between two placements, BigBan_place on enable
 * and SmartBan_place on disable.
 */
#include "ads/Zelk_PanelAds.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void Zelk_PanelAds::Describe(sky::TypeBuilder<Zelk_PanelAds>& t) {
    t.Field("BigBan_place", &Zelk_PanelAds::BigBan_place);
    t.Field("SmartBan_place", &Zelk_PanelAds::SmartBan_place);
}

void Zelk_PanelAds::Awake() {
    m_view = Zelk_Ads::NewBannerView();
}

void Zelk_PanelAds::OnEnable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->ShowSmartBanner(m_view, BigBan_place);
}

void Zelk_PanelAds::OnDisable() {
    // The facade hides the view before showing it again, so the large banner needs no separate
    // hide here.
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->ShowSmartBanner(m_view, SmartBan_place);
}

}  // namespace skyline
