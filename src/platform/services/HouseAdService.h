#pragma once
// The offline ad back end: the game's own panels at each placement (what the creative source returns for
// it: the next hero in the shop, a tip, the levels waiting), drawn as UI in the world. Nothing goes over the
// network and nothing about the player is recorded.
//
// - Interstitials and rewarded videos are full-screen cards over everything (canvas sort order 1000) whose
//   close button becomes usable after kCloseDelay seconds of unscaled time (it counts down meanwhile).
//   One is ready after each request; showing one uses it up.
// - A banner is a strip along the bottom of the screen, one per banner view.
// - A native ad is a card filling the given panel.
// Ads are scene objects: a scene change takes them away with everything else.

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/AdMediationService.h"

namespace sky {

class Button;
class Text;
class World;
template <typename T>
class TypeBuilder;

/// What a house ad says.
struct HouseAdCreative {
    std::string title;  ///< one short line
    std::string body;   ///< a sentence or two
};

class HouseAdService final : public AdMediationService {
public:
    using CreativeSource = std::function<HouseAdCreative(int placement)>;
    /// Seconds before an interstitial can be closed.
    static constexpr float kCloseDelay = 2.0f;
    /// Sort order of the canvases the ads draw on (above the game's own screens).
    static constexpr int kSortOrder = 1000;

    HouseAdService(World& world, CreativeSource creatives);

    const char* Name() const override { return "house"; }
    void Start(bool consent, std::function<void()> onReady) override;
    void RequestInterstitial() override { m_interstitialReady = m_started; }
    bool IsInterstitialReady(int) const override { return m_interstitialReady; }
    void ShowInterstitial(int placement) override;
    void RequestRewardedVideo() override { m_rewardedReady = m_started; }
    bool IsRewardedVideoReady(int) const override { return m_rewardedReady; }
    void ShowRewardedVideo(int placement) override;
    BannerView CreateBannerView() override { return ++m_lastView; }
    void ShowBanner(BannerView view, int placement) override;
    void HideBanner(BannerView view) override;
    void ShowNativeAd(GameObject& panel, int placement) override;
    void HideNativeAd() override;
    void DestroyIconAd(GameObject& icon) override;
    std::string RateUsPage() const override;
    std::string MoreAppsPage() const override;

    /// The full-screen ad on show, or null.
    GameObject* ShownFullScreen() const { return m_fullScreen.Get(); }
    /// The banner of `view` on show, or null.
    GameObject* ShownBanner(BannerView view) const;
    GameObject* ShownNative() const { return m_native.Get(); }

private:
    void ShowFullScreen(int placement, const char* kind);

    World& m_world;
    CreativeSource m_creatives;
    bool m_started = false;
    bool m_interstitialReady = false;
    bool m_rewardedReady = false;
    BannerView m_lastView = 0;
    Ref<GameObject> m_fullScreen;
    Ref<GameObject> m_native;
    std::unordered_map<BannerView, Ref<GameObject>> m_banners;
};

/// The behaviour of a full-screen house ad: counts down, then lets its close button remove the ad.
class HouseAdPanel : public Behaviour {
    SKY_COMPONENT(HouseAdPanel, Behaviour)

public:
    static void Describe(TypeBuilder<HouseAdPanel>& t);

    /// Removes the ad (once the close button is usable).
    void Close();
    bool CanClose() const { return m_shownFor >= HouseAdService::kCloseDelay; }

    void Update() override;

    Ref<Button> closeButton;
    Ref<Text> closeLabel;

private:
    float m_shownFor = 0.0f;
    int m_shownCountdown = -1;
};

/// Registers the service's components (the house ad panel).
void RegisterServiceTypes(class TypeRegistry& registry);

}  // namespace sky
