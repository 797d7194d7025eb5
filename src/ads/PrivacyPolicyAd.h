#pragma once
// Checks that the privacy page it sits on was given its scene index.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class PrivacyPolicyAd : public sky::Behaviour {
    SKY_COMPONENT(PrivacyPolicyAd, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<PrivacyPolicyAd>& t);

    void OnEnable() override;

    int sceneIndex = 0;
};

}  // namespace skyline
