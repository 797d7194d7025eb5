/*
 * Forwards the game's ad requests to the default mediation service, each inside Guarded, which
 * turns an exception into a log line. initializeAds starts the service, and its ready callback
 * sets IsInit and requests the first interstitial and rewarded video; until then the calls that
 * check IsInit return without effect. Full-screen ads work from stock: a show uses an ad that is
 * already loaded, then requests the next one.
 */
#include "ads/Zelk_Ads.h"

#include <exception>

#include "ads/Zelk_AdIDs.h"
#include "flow/GlobalScripts.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/services/PageOpener.h"

namespace skyline {

namespace {

// Fetched anew on each call, since AdServiceInstall in App.cpp installs the default service and
// replaces it with null when it goes.
sky::AdMediationService& Service() {
    return sky::AdMediationService::Default();
}

int Number(AdPlacement placement) {
    return static_cast<int>(placement);
}

// Runs one facade operation; a fault inside the service ends up in the error log, never with the caller.
template <typename F>
void Guarded(const char* operation, F&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        sky::Log::Error(sky::Concat("Zelk_Ads.", operation, ": ", error.what()));
    } catch (...) {
        sky::Log::Error(sky::Concat("Zelk_Ads.", operation, ": unknown error"));
    }
}

}  // namespace

sky::Ref<Zelk_Ads> Zelk_Ads::_instance;

void Zelk_Ads::Describe(sky::TypeBuilder<Zelk_Ads>& t) {
    t.Operation("initializeAds", &Zelk_Ads::initializeAds);
    t.Operation("OnAdServiceReady", &Zelk_Ads::OnAdServiceReady);
    t.Operation("LoadRewardedVideo", &Zelk_Ads::LoadRewardedVideo);
    t.Operation("HideNativeAd", &Zelk_Ads::HideNativeAd);
    t.Operation("RateUs", &Zelk_Ads::RateUs);
    t.Operation("MoreApps", &Zelk_Ads::MoreApps);
}

// _instance is set only in Awake, so the search lets a caller that runs earlier still find the
// facade; the result is not stored.
Zelk_Ads* Zelk_Ads::Instance(sky::World& world) {
    if (Zelk_Ads* live = _instance.Get())
        return live;
    return world.FindObjectOfType<Zelk_Ads>();
}

// Needs neither a facade nor IsInit, so components can take their slot in Awake, before the
// service is ready.
sky::BannerView Zelk_Ads::NewBannerView() {
    sky::BannerView view = 0;
    Guarded("NewBannerView", [&] { view = Service().CreateBannerView(); });
    return view;
}

void Zelk_Ads::Awake() {
    // A duplicate destroys its whole game object, with any other components on it, and leaves
    // _instance as it was.
    if (Zelk_Ads* live = _instance.Get(); live && live != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    _instance = this;
}

void Zelk_Ads::OnDestroy() {
    // A duplicate being removed must not clear the reference, or the facade in charge would be
    // forgotten.
    if (_instance.Get() == this)
        _instance = nullptr;
}

// A missing preference reads as 0, so it counts as no consent, as does any stored value other than
// 1.
void Zelk_Ads::initializeAds() {
    Guarded("initializeAds", [&] {
        // Only a player who said yes gets anything but the no-op back end.
        const bool consent = sky::PreferenceStore::Default().GetInt(PreferenceKeys::GDPRConsentAd, 0) == 1;
        // The callback can come after this facade is gone, so it holds a Ref and checks it; a raw
        // pointer could dangle.
        Service().Start(consent, [self = sky::Ref<Zelk_Ads>(this)] {
            if (Zelk_Ads* facade = self.Get())
                facade->OnAdServiceReady();
        });
    });
}

void Zelk_Ads::OnAdServiceReady() {
    Guarded("OnAdServiceReady", [&] {
        // Set before the requests, so the facade counts as ready even if one throws; a throw from
        // the first skips the second.
        IsInit = true;
        Service().RequestInterstitial();
        Service().RequestRewardedVideo();
    });
}

void Zelk_Ads::ShowSmartBanner(sky::BannerView view, AdPlacement placement) {
    Guarded("ShowSmartBanner", [&] {
        if (!Zelk_AdIDs::Check_Banner || !IsInit)
            return;
        // One view serves several placements (Zelk_PanelAds goes from BigBan_place to
        // SmartBan_place), so the old banner is hidden before the new one is shown.
        Service().HideBanner(view);
        Service().ShowBanner(view, Number(placement));
    });
}

// Does not look at Check_Banner, so a banner already up can still be hidden after the format is
// switched off.
void Zelk_Ads::HideBanner(sky::BannerView view) {
    Guarded("HideBanner", [&] {
        if (IsInit)
            Service().HideBanner(view);
    });
}

void Zelk_Ads::ShowInterstitial(AdPlacement placement) {
    Guarded("ShowInterstitial", [&] {
        if (!IsInit || !Zelk_AdIDs::Check_FullScreen)
            return;
        if (Service().IsInterstitialReady(Number(placement))) {
            Service().ShowInterstitial(Number(placement));
        }
        // Runs whether or not an ad was ready, so a call that showed nothing still asks for an ad
        // for the next one.
        Service().RequestInterstitial();
    });
}

void Zelk_Ads::ShowNativeAd(sky::GameObject& panel, AdPlacement placement) {
    Guarded("ShowNativeAd", [&] {
        if (Zelk_AdIDs::Check_Native && IsInit)
            Service().ShowNativeAd(panel, Number(placement));
    });
}

void Zelk_Ads::HideNativeAd() {
    Guarded("HideNativeAd", [&] {
        if (IsInit)
            Service().HideNativeAd();
    });
}

void Zelk_Ads::ShowRewardedVideo(AdPlacement placement) {
    Guarded("ShowRewardedVideo", [&] {
        if (!IsInit)
            return;
        if (Service().IsRewardedVideoReady(Number(placement))) {
            Service().ShowRewardedVideo(Number(placement));
        }
        Service().RequestRewardedVideo();
    });
}

// Does not check IsInit, so the request reaches the service even before it has reported ready.
void Zelk_Ads::LoadRewardedVideo() {
    Guarded("LoadRewardedVideo", [&] { Service().RequestRewardedVideo(); });
}

bool Zelk_Ads::IsRewardedVideoAvailable(AdPlacement placement) {
    bool available = false;
    // If the service throws, available keeps its false, so a fault reads as no video.
    Guarded("IsRewardedVideoAvailable", [&] { available = Service().IsRewardedVideoReady(Number(placement)); });
    return available;
}

void Zelk_Ads::ShowAdIcon(sky::GameObject&, int) {
    Guarded("ShowAdIcon", [&] {
        if (IsInit)
            sky::Log::Info("ShowAdIcon");
    });
}

void Zelk_Ads::HideAdIcon(sky::GameObject& icon) {
    Guarded("HideAdIcon", [&] {
        if (IsInit)
            Service().DestroyIconAd(icon);
    });
}

void Zelk_Ads::MoreAppsShowAdIcon(sky::GameObject&, int) {
    Guarded("MoreAppsShowAdIcon", [] { sky::Log::Info("MoreAppsShowAdIcon"); });
}

void Zelk_Ads::MoreAppsHideAdIcon(sky::GameObject& icon) {
    Guarded("MoreAppsHideAdIcon", [&] { Service().DestroyIconAd(icon); });
}

void Zelk_Ads::RateUs() {
    Guarded("RateUs", [] { sky::PageOpener::Default().Open(Service().RateUsPage()); });
}

void Zelk_Ads::MoreApps() {
    Guarded("MoreApps", [] { sky::PageOpener::Default().Open(Service().MoreAppsPage()); });
}

}  // namespace skyline
