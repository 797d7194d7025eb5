/*
 * Asks the facade for an interstitial at the configured placement on every enable; without a
 * facade in the world the request is dropped.
 */
#include "ads/SelectionSceneAds.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void SelectionSceneAds::Describe(sky::TypeBuilder<SelectionSceneAds>& t) {
    t.Field("placeholderName", &SelectionSceneAds::placeholderName);
}

void SelectionSceneAds::OnEnable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->ShowInterstitial(placeholderName);
}

}  // namespace skyline
