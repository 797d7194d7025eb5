#pragma once
// An interstitial each time its screen is shown, except the first time in this run of the game.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class BackToMainMenuAd : public sky::Behaviour {
    SKY_COMPONENT(BackToMainMenuAd, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<BackToMainMenuAd>& t);

    void OnEnable() override;

    AdPlacement placeholderName = AdPlacement::Default;
    /// Whether a screen with this component has been shown before in this process.
    static bool isBack;
};

}  // namespace skyline
