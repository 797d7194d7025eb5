/*
 * Asks the facade for an icon ad on its own object and starts a coroutine that keeps hiding and
 * showing it. The cycle starts only if a facade is found on enable.
 */
#include "ads/Zelk_IconAd.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
constexpr float kShownSeconds = 8.0f;
constexpr float kBlinkSeconds = 0.5f;
}  // namespace

void Zelk_IconAd::Describe(sky::TypeBuilder<Zelk_IconAd>& t) {
    t.Field("sceneIndex", &Zelk_IconAd::sceneIndex);
}

void Zelk_IconAd::OnEnable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld())) {
        ads->ShowAdIcon(GetGameObject(), sceneIndex);
        StartCoroutine(IconCycle());
    }
}

void Zelk_IconAd::OnDisable() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld())) {
        ads->HideAdIcon(GetGameObject());
        // The loop has no end of its own; left running, it could ask for the icon again after the
        // disable.
        StopAllCoroutines();
    }
}

void Zelk_IconAd::OnDestroy() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->HideAdIcon(GetGameObject());
}

sky::Coroutine Zelk_IconAd::IconCycle() {
    // One round takes 8.5 seconds: hidden at 8.0, shown at 8.5, hidden again at 16.5.
    for (;;) {
        co_await sky::WaitForSeconds{kShownSeconds};
        // Looked up again after each wait, as the facade may have gone meanwhile.
        if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
            ads->HideAdIcon(GetGameObject());
        co_await sky::WaitForSeconds{kBlinkSeconds};
        if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
            ads->ShowAdIcon(GetGameObject(), sceneIndex);
    }
}

}  // namespace skyline
