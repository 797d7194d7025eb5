#pragma once
// On a panel: the large banner while the panel is up, the small banner once it goes away.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Zelk_PanelAds : public sky::Behaviour {
    SKY_COMPONENT(Zelk_PanelAds, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<Zelk_PanelAds>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    AdPlacement BigBan_place = AdPlacement::Default;    ///< the large banner while the panel is up
    AdPlacement SmartBan_place = AdPlacement::Default;  ///< the small banner once it goes away

private:
    sky::BannerView m_view = 0;
};

}  // namespace skyline
