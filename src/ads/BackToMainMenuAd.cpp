/*
 * Asks for an interstitial on each enable but the first, using a static flag shared by all
 * instances.
 */
#include "ads/BackToMainMenuAd.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

bool BackToMainMenuAd::isBack = false;

void BackToMainMenuAd::Describe(sky::TypeBuilder<BackToMainMenuAd>& t) {
    t.Field("placeholderName", &BackToMainMenuAd::placeholderName);
}

void BackToMainMenuAd::OnEnable() {
    if (isBack) {
        if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
            ads->ShowInterstitial(placeholderName);
    }
    // Set after the test, or the first screen would already ask for an ad.
    isBack = true;
}

}  // namespace skyline
