#pragma once
// A native ad inside its own object while that object is shown.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Zelk_NativeAd : public sky::Behaviour {
    SKY_COMPONENT(Zelk_NativeAd, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<Zelk_NativeAd>& t);

    void OnEnable() override;
    void OnDisable() override;

    AdPlacement placeholderName = AdPlacement::Default;
};

}  // namespace skyline
