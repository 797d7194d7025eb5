#pragma once
// A small banner while its object is shown; hidden when the object is hidden or removed.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ShowSmartBanner : public sky::Behaviour {
    SKY_COMPONENT(ShowSmartBanner, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<ShowSmartBanner>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    AdPlacement SmartBan_place = AdPlacement::Default;

private:
    sky::BannerView m_view = 0;
};

}  // namespace skyline
