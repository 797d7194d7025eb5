/*
 * Lets the game run without an ad network: NoAdService writes show and hide requests to the log,
 * reports that no ad is ready and still completes its start. ConsentGatedAdService holds such a
 * service from construction and calls its factory for another back end only when Start brings
 * consent.
 */
#include "platform/services/AdMediationService.h"

#include "platform/core/DefaultInstance.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PageOpener.h"

namespace sky {

namespace {

void Note(std::string_view call) {
    Log::Info(Concat("ads: none: ", call));
}

void Note(std::string_view call, int value) {
    Log::Info(Concat("ads: none: ", call, " ", std::to_string(value)));
}

}  // namespace

AdMediationService& AdMediationService::Default() {
    return DefaultInstance<AdMediationService>::Get([] { return std::make_unique<NoAdService>(); });
}

void AdMediationService::InstallDefault(std::unique_ptr<AdMediationService> service) {
    DefaultInstance<AdMediationService>::Install(std::move(service));
}

// The callback runs before Start returns, so the caller must be prepared for it when making the
// call. An empty callback is allowed.
void NoAdService::Start(bool consent, std::function<void()> onReady) {
    Note(consent ? "start with consent" : "start without consent");
    if (onReady)
        onReady();
}

void NoAdService::RequestInterstitial() {
    Note("request interstitial");
}

bool NoAdService::IsInterstitialReady(int) const {
    return false;
}

void NoAdService::ShowInterstitial(int placement) {
    Note("show interstitial at placement", placement);
}

void NoAdService::RequestRewardedVideo() {
    Note("request rewarded video");
}

bool NoAdService::IsRewardedVideoReady(int) const {
    return false;
}

void NoAdService::ShowRewardedVideo(int placement) {
    Note("show rewarded video at placement", placement);
}

BannerView NoAdService::CreateBannerView() {
    // Each call gives a handle one above the last, so the log lines of different views can be told
    // apart.
    return ++m_lastView;
}

void NoAdService::ShowBanner(BannerView view, int placement) {
    Note(Concat("show banner in view ", std::to_string(view), " at placement"), placement);
}

void NoAdService::HideBanner(BannerView view) {
    Note("hide banner in view", view);
}

void NoAdService::ShowNativeAd(GameObject& panel, int placement) {
    Note(Concat("show native ad in ", panel.Name(), " at placement"), placement);
}

void NoAdService::HideNativeAd() {
    Note("hide native ad");
}

void NoAdService::DestroyIconAd(GameObject& icon) {
    Note(Concat("destroy icon ad of ", icon.Name()));
}

std::string NoAdService::RateUsPage() const {
    return PageOpener::kRateUsPage;
}

std::string NoAdService::MoreAppsPage() const {
    return PageOpener::kMoreAppsPage;
}

ConsentGatedAdService::ConsentGatedAdService(Factory consented)
    : m_factory(std::move(consented)), m_none(std::make_unique<NoAdService>()) {}

// Once the factory has delivered a back end, later calls keep it; if it returned null, the next
// call with consent tries again. Creation comes before Active() is asked, so that the new back end
// can receive this same Start along with the callback.
void ConsentGatedAdService::Start(bool consent, std::function<void()> onReady) {
    if (consent && !m_consented && m_factory) {
        m_consented = m_factory();
        if (m_consented)
            Log::Info(Concat("ads: starting the \"", m_consented->Name(), "\" back end with consent"));
    }
    Active().Start(consent, std::move(onReady));
}

}  // namespace sky
