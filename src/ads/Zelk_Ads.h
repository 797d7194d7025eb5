#pragma once
// The one way into the ad mediation service (sky::AdMediationService::Default()). It starts the service,
// remembers whether the service is ready (IsInit), applies the format switches of Zelk_AdIDs, and opens the
// store links. Every operation catches whatever the service throws and writes the message to the error log;
// the caller never sees a failure. Ads asked for before the service is ready are skipped, not queued.
//
// The first facade created stays in charge: a second live one removes its own scene object on creation.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
class GameObject;
class World;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Zelk_Ads : public sky::Behaviour {
    SKY_COMPONENT(Zelk_Ads, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<Zelk_Ads>& t);

    /// The live facade; when there is none, the first facade component found in `world` (or null).
    static Zelk_Ads* Instance(sky::World& world);
    /// A new banner slot of the service for a banner placement component (0 if the service failed).
    static sky::BannerView NewBannerView();

    void Awake() override;
    void OnDestroy() override;

    /// Starts the service with the consent stored in "GDPRConsentAd" and listens for it to be ready.
    void initializeAds();
    /// The service is ready: IsInit, and an interstitial and a rewarded video are requested.
    void OnAdServiceReady();
    void ShowSmartBanner(sky::BannerView view, AdPlacement placement);
    void HideBanner(sky::BannerView view);
    void ShowInterstitial(AdPlacement placement);
    void ShowNativeAd(sky::GameObject& panel, AdPlacement placement);
    void HideNativeAd();
    void ShowRewardedVideo(AdPlacement placement);
    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable(AdPlacement placement);
    void ShowAdIcon(sky::GameObject& icon, int sceneIndex);
    void HideAdIcon(sky::GameObject& icon);
    void MoreAppsShowAdIcon(sky::GameObject& icon, int sceneIndex);
    void MoreAppsHideAdIcon(sky::GameObject& icon);
    /// Opens the rate-us link of the service's settings.
    void RateUs();
    /// Opens the more-apps link of the service's settings.
    void MoreApps();

    static sky::Ref<Zelk_Ads> _instance;
    bool IsInit = false;  ///< the service has reported that it is ready
};

}  // namespace skyline
