#pragma once
// The ad mediation service: loads and shows interstitials, rewarded videos, banners and native ads at
// numbered placements, and holds the rate-us and more-apps links. The game talks to it only through its
// advertising facade; back ends plug in behind this interface:
//   NoAdService     every call a no-op that logs a line (what runs without the player's consent)
//   HouseAdService  offline: the game's own panels at each placement, no network, no tracking
//   ConsentGatedAdService  the process-wide front that starts a consented back end only with consent.
// All calls run on the main thread. A back end may throw on a fault; the facade catches and logs it.

#include <functional>
#include <memory>
#include <string>

namespace sky {

class GameObject;

/// A handle of the slot one banner occupies (made by CreateBannerView; 0 is no view).
using BannerView = int;

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    /// The back end's name as settings and logs spell it ("none", "house").
    virtual const char* Name() const = 0;
    /// Starts the service with the player's consent answer; `onReady` runs once it can serve ads (it may run
    /// before Start returns). A service that cannot start never calls it.
    virtual void Start(bool consent, std::function<void()> onReady) = 0;

    virtual void RequestInterstitial() = 0;
    virtual bool IsInterstitialReady(int placement) const = 0;
    virtual void ShowInterstitial(int placement) = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady(int placement) const = 0;
    virtual void ShowRewardedVideo(int placement) = 0;

    /// A new banner slot.
    virtual BannerView CreateBannerView() = 0;
    virtual void ShowBanner(BannerView view, int placement) = 0;
    virtual void HideBanner(BannerView view) = 0;
    /// Shows a native ad inside `panel` (a UI object), replacing any native ad shown before.
    virtual void ShowNativeAd(GameObject& panel, int placement) = 0;
    virtual void HideNativeAd() = 0;
    /// Removes the icon ad attached to `icon`, if any.
    virtual void DestroyIconAd(GameObject& icon) = 0;

    /// The page names (content/settings/pages.json) of the rate-us and more-apps links.
    virtual std::string RateUsPage() const = 0;
    virtual std::string MoreAppsPage() const = 0;

    /// The process-wide service for the facade; a NoAdService until the app installs one.
    static AdMediationService& Default();
    /// Makes `service` the process-wide one (nullptr goes back to a NoAdService).
    static void InstallDefault(std::unique_ptr<AdMediationService> service);
};

/// Every call is a no-op that writes one "ads: none: ..." line; it reports ready at once but never has an ad.
class NoAdService final : public AdMediationService {
public:
    const char* Name() const override { return "none"; }
    void Start(bool consent, std::function<void()> onReady) override;
    void RequestInterstitial() override;
    bool IsInterstitialReady(int placement) const override;
    void ShowInterstitial(int placement) override;
    void RequestRewardedVideo() override;
    bool IsRewardedVideoReady(int placement) const override;
    void ShowRewardedVideo(int placement) override;
    BannerView CreateBannerView() override;
    void ShowBanner(BannerView view, int placement) override;
    void HideBanner(BannerView view) override;
    void ShowNativeAd(GameObject& panel, int placement) override;
    void HideNativeAd() override;
    void DestroyIconAd(GameObject& icon) override;
    std::string RateUsPage() const override;
    std::string MoreAppsPage() const override;

private:
    BannerView m_lastView = 0;
};

/// Starts with a NoAdService; Start with consent builds the consented back end (once) and sends every call
/// there from then on. Without consent only the no-op service ever runs.
class ConsentGatedAdService final : public AdMediationService {
public:
    using Factory = std::function<std::unique_ptr<AdMediationService>()>;
    explicit ConsentGatedAdService(Factory consented);

    /// The back end calls go to now ("none" until a Start with consent).
    AdMediationService& Active() const { return m_consented ? *m_consented : *m_none; }

    const char* Name() const override { return Active().Name(); }
    void Start(bool consent, std::function<void()> onReady) override;
    void RequestInterstitial() override { Active().RequestInterstitial(); }
    bool IsInterstitialReady(int placement) const override { return Active().IsInterstitialReady(placement); }
    void ShowInterstitial(int placement) override { Active().ShowInterstitial(placement); }
    void RequestRewardedVideo() override { Active().RequestRewardedVideo(); }
    bool IsRewardedVideoReady(int placement) const override { return Active().IsRewardedVideoReady(placement); }
    void ShowRewardedVideo(int placement) override { Active().ShowRewardedVideo(placement); }
    BannerView CreateBannerView() override { return Active().CreateBannerView(); }
    void ShowBanner(BannerView view, int placement) override { Active().ShowBanner(view, placement); }
    void HideBanner(BannerView view) override { Active().HideBanner(view); }
    void ShowNativeAd(GameObject& panel, int placement) override { Active().ShowNativeAd(panel, placement); }
    void HideNativeAd() override { Active().HideNativeAd(); }
    void DestroyIconAd(GameObject& icon) override { Active().DestroyIconAd(icon); }
    std::string RateUsPage() const override { return Active().RateUsPage(); }
    std::string MoreAppsPage() const override { return Active().MoreAppsPage(); }

private:
    Factory m_factory;
    std::unique_ptr<AdMediationService> m_none;
    std::unique_ptr<AdMediationService> m_consented;
};

}  // namespace sky
