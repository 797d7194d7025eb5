/*
 * Offers its own object to the facade as the panel for a native ad on enable; the hide on disable
 * names no panel, so it does not say whose ad is meant.
 */
#include "ads/Zelk_NativeAd.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void Zelk_NativeAd::Describe(sky::TypeBuilder<Zelk_NativeAd>& t) {
    t.Field("placeholderName", &Zelk_NativeAd::placeholderName);
}

void Zelk_NativeAd::OnEnable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->ShowNativeAd(GetGameObject(), placeholderName);
}

void Zelk_NativeAd::OnDisable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->HideNativeAd();
}

}  // namespace skyline
