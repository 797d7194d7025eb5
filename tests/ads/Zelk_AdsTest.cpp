// The advertising facade and its placement components, headless, against a service that records its calls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/BackToMainMenuAd.h"
#include "ads/Zelk_AdIDs.h"
#include "ads/Zelk_Ads.h"
#include "ads/Zelk_LoadingAd.h"
#include "flow/GlobalScripts.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/HouseAdService.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using nlohmann::json;
using sky::test::TestWorld;

// Records every call as one word; can be told to throw from ShowInterstitial.
class RecordingAdService final : public sky::AdMediationService {
public:
    // Only a reference to the log is kept, so the string has to outlive the service.
    explicit RecordingAdService(std::string& calls) : m_calls(calls) {}
    const char* Name() const override { return "recording"; }
    // Holds the callback back instead of calling it, so a test decides when the service becomes
    // ready and can look at the state before that.
    void Start(bool consent, std::function<void()> onReady) override {
        Note(consent ? "start(yes)" : "start(no)");
        m_onReady = std::move(onReady);
    }
    void RequestInterstitial() override { Note("loadInterstitial"); }
    bool IsInterstitialReady(int) const override { return interstitialReady; }
    void ShowInterstitial(int placement) override {
        // The throw comes before the note and before the ready flag is cleared, so a failed show
        // leaves no word in the log and the interstitial still waiting.
        if (throwOnShow)
            throw std::runtime_error("network unreachable");
        Note("interstitial@" + std::to_string(placement));
        // Showing uses the ad up; a test that wants another has to set the flag again.
        interstitialReady = false;
    }
    void RequestRewardedVideo() override { Note("loadRewarded"); }
    bool IsRewardedVideoReady(int) const override { return false; }
    void ShowRewardedVideo(int) override { Note("rewarded"); }
    // Counts up before returning, so the first view is 1, which is the 1 in "banner1" and
    // "hideBanner1".
    sky::BannerView CreateBannerView() override { return ++m_views; }
    void ShowBanner(sky::BannerView view, int placement) override {
        Note("banner" + std::to_string(view) + "@" + std::to_string(placement));
    }
    void HideBanner(sky::BannerView view) override { Note("hideBanner" + std::to_string(view)); }
    void ShowNativeAd(sky::GameObject&, int) override { Note("native"); }
    void HideNativeAd() override { Note("hideNative"); }
    void DestroyIconAd(sky::GameObject&) override { Note("hideIcon"); }
    std::string RateUsPage() const override { return "rateUs"; }
    std::string MoreAppsPage() const override { return "moreApps"; }

    // Calls what Start stored, so Start has to come first: an empty std::function throws
    // std::bad_function_call.
    void BecomeReady() { m_onReady(); }
    bool throwOnShow = false;
    bool interstitialReady = false;  ///< whether a loaded interstitial waits

private:
    // Words are joined by single spaces with none in front, so a whole sequence of calls, order
    // included, can be compared with one string.
    void Note(const std::string& call) { m_calls += (m_calls.empty() ? "" : " ") + call; }
    std::string& m_calls;
    std::function<void()> m_onReady;
    sky::BannerView m_views = 0;
};

class ZelkAdsTest : public ::testing::Test {
protected:
    ZelkAdsTest() {
        auto service = std::make_unique<RecordingAdService>(calls);
        // The raw pointer is taken before ownership moves to the installed default; afterwards it
        // is the test's only way to steer the service.
        recorder = service.get();
        sky::AdMediationService::InstallDefault(std::move(service));
        sky::PreferenceStore::InstallDefault(std::make_unique<sky::PreferenceStore>());
        // The switches and isBack are static and outlive a test, so they are set here to keep one
        // test's leftovers out of the next.
        Zelk_AdIDs::Check_Banner = Zelk_AdIDs::Check_FullScreen = Zelk_AdIDs::Check_Native = true;
        BackToMainMenuAd::isBack = false;
    }
    ~ZelkAdsTest() override {
        // The destructor body runs before the members are destroyed, so the service is uninstalled
        // while the string it writes to still exists.
        sky::AdMediationService::InstallDefault(nullptr);
        sky::PreferenceStore::InstallDefault(nullptr);
        Zelk_AdIDs::Check_Banner = Zelk_AdIDs::Check_FullScreen = Zelk_AdIDs::Check_Native = true;
    }

    // Loads a scene with the facade on an object named "Ads", followed by the objects in `more`,
    // and runs one step. `more` has to be a JSON array: looping over a single object would append
    // its field values instead of the object.
    Zelk_Ads& LoadFacade(json more = json::array()) {
        json objects = {{{"name", "Ads"}, {"components", {{{"type", "Zelk_Ads"}}}}}};
        for (auto& o : more) objects.push_back(o);
        world.LoadSceneJson({{"objects", objects}});
        world.Step();
        return *world->Find("Ads")->GetComponent<Zelk_Ads>();
    }
    // Brings the facade to the state most tests start from: consent stored, service started and
    // ready. The order matters, as the consent has to be there when initializeAds reads it, and
    // BecomeReady needs the callback that initializeAds hands over. The log is cleared last, so
    // expectations hold only what the test itself causes.
    Zelk_Ads& ReadyFacade(json more = json::array()) {
        sky::PreferenceStore::Default().SetInt(PreferenceKeys::GDPRConsentAd, 1);
        Zelk_Ads& ads = LoadFacade(std::move(more));
        ads.initializeAds();
        recorder->BecomeReady();
        calls.clear();
        return ads;
    }

    TestWorld world;
    std::string calls;
    RecordingAdService* recorder = nullptr;
};

TEST_F(ZelkAdsTest, StartsWithTheStoredConsentAndServesOnlyOnceReady) {
    Zelk_Ads& ads = LoadFacade();
    ads.initializeAds();
    EXPECT_EQ(calls, "start(no)") << "no consent stored: the service is told so";
    ads.ShowInterstitial(AdPlacement::OnSuccess);
    ads.ShowSmartBanner(1, AdPlacement::MainMenu);
    ads.ShowNativeAd(*world->Find("Ads"), AdPlacement::MainMenu);
    EXPECT_EQ(calls, "start(no)") << "before the service is ready nothing is shown or queued";
    recorder->BecomeReady();
    EXPECT_TRUE(ads.IsInit);
    // Becoming ready adds only the two load requests. The interstitial, banner and native ad asked
    // for earlier are not replayed.
    EXPECT_EQ(calls, "start(no) loadInterstitial loadRewarded");
}

// Each switch silences its own format only; hiding still works with the banner switch off.
TEST_F(ZelkAdsTest, FormatSwitchesGateTheirOwnShowCalls) {
    Zelk_Ads& ads = ReadyFacade();
    struct Case {
        bool* flag;
        const char* expected;
    };
    // Each expected string is the full sequence of four calls minus the words of the format
    // switched off. Showing a banner writes two words, a hide and then a show; an interstitial
    // writes its show and the request for the next one. "hideNative" stays in the third case,
    // since hiding ignores the native switch.
    const Case cases[] = {{&Zelk_AdIDs::Check_Banner, "hideNative interstitial@4 loadInterstitial native"},
                          {&Zelk_AdIDs::Check_FullScreen, "hideBanner1 banner1@1 hideNative native"},
                          {&Zelk_AdIDs::Check_Native, "hideBanner1 banner1@1 hideNative interstitial@4 loadInterstitial"}};
    for (const Case& c : cases) {
        calls.clear();
        // Armed again in each round, because a shown interstitial clears the flag and the next
        // round would then log only a load.
        recorder->interstitialReady = true;
        *c.flag = false;
        ads.ShowSmartBanner(1, AdPlacement::MainMenu);
        ads.HideNativeAd();
        ads.ShowInterstitial(AdPlacement::OnSuccess);
        ads.ShowNativeAd(*world->Find("Ads"), AdPlacement::MainMenu);
        *c.flag = true;
        EXPECT_EQ(calls, c.expected);
    }
    calls.clear();
    // Left off at the end of the test; the fixture's destructor turns it back on.
    Zelk_AdIDs::Check_Banner = false;
    ads.HideBanner(1);
    EXPECT_EQ(calls, "hideBanner1");
}

TEST_F(ZelkAdsTest, AnInterstitialNotReadyIsOnlyRequestedAndTheNextCallShowsIt) {
    Zelk_Ads& ads = ReadyFacade();
    ads.ShowInterstitial(AdPlacement::OnFailure);
    EXPECT_EQ(calls, "loadInterstitial") << "none loaded: only a load is requested";
    calls.clear();
    // Stands in for the requested load having finished; the recorder does not set this flag by
    // itself.
    recorder->interstitialReady = true;
    ads.ShowInterstitial(AdPlacement::OnFailure);
    EXPECT_EQ(calls, "interstitial@5 loadInterstitial") << "shown, and the next one requested";
}

TEST_F(ZelkAdsTest, AFaultInsideTheServiceReachesTheErrorLogAndNeverTheCaller) {
    Zelk_Ads& ads = ReadyFacade();
    recorder->interstitialReady = true;
    recorder->throwOnShow = true;
    EXPECT_NO_THROW(ads.ShowInterstitial(AdPlacement::OnPause));
    // The logged line is the facade method's name followed by the exception's own text, so
    // changing either breaks this match.
    EXPECT_EQ(world.Log().Count(sky::LogLevel::Error, "Zelk_Ads.ShowInterstitial: network unreachable"), 1);
}

TEST_F(ZelkAdsTest, ASecondFacadeRemovesItselfAndTheFirstStaysInCharge) {
    Zelk_Ads& first = LoadFacade({{{"name", "MoreAds"}, {"components", {{{"type", "Zelk_Ads"}}}}}});
    // LoadFacade has already run one step; the duplicate is expected to be gone after this second
    // one. "Ads" comes first in the scene's object list, and it is the one that stays.
    world.Step();
    EXPECT_EQ(world->Find("MoreAds"), nullptr);
    EXPECT_EQ(Zelk_Ads::Instance(world.GetWorld()), &first);
}

TEST_F(ZelkAdsTest, PlacementComponentsAskForTheirAdsWhenShownAndHidden) {
    // Both objects start inactive, so their components ask for nothing while the scene loads and
    // the service gets ready. Switching them on and off below is what triggers the ads.
    json loading = {{"name", "Loading"},
                    {"active", false},
                    {"components", {{{"type", "Zelk_LoadingAd"}, {"BigBan_place", "LoadingScene1"},
                                     {"SmartBan_place", "LoadingScene2"}}}}};
    json backToMenu = {{"name", "Menu"},
                       {"active", false},
                       {"components", {{{"type", "BackToMainMenuAd"}, {"placeholderName", "MainMenu"}}}}};
    ReadyFacade({loading, backToMenu});
    recorder->interstitialReady = true;
    world->Find("Loading")->SetActive(true);
    // Switching on shows the interstitial and then the banner at 13, the place named by
    // BigBan_place. Switching off moves the same banner view to 14, the place named by
    // SmartBan_place.
    EXPECT_EQ(calls, "interstitial@1 loadInterstitial hideBanner1 banner1@13");
    calls.clear();
    world->Find("Loading")->SetActive(false);
    EXPECT_EQ(calls, "hideBanner1 banner1@14");

    calls.clear();
    // With none ready, a request shows up as the single word "loadInterstitial", which tells the
    // silent first visit from the second.
    recorder->interstitialReady = false;
    world->Find("Menu")->SetActive(true);
    EXPECT_EQ(calls, "") << "the first visit of the menu shows no interstitial";
    world->Find("Menu")->SetActive(false);
    world->Find("Menu")->SetActive(true);
    EXPECT_EQ(calls, "loadInterstitial") << "the second asks (none ready, so a load is requested)";
}

TEST_F(ZelkAdsTest, ALoadingAdShownBeforeTheServiceIsReadyShowsNothingAndDoesNotRetry) {
    json loading = {{"name", "Loading"}, {"active", false}, {"components", {{{"type", "Zelk_LoadingAd"}}}}};
    Zelk_Ads& ads = LoadFacade({loading});
    world->Find("Loading")->SetActive(true);
    ads.initializeAds();
    recorder->BecomeReady();
    // The extra steps give a delayed retry time to show itself; the log still holds only the words
    // of the start-up.
    world.Step(30);
    EXPECT_EQ(calls, "start(no) loadInterstitial loadRewarded");
}

// Without consent the process-wide service stays the no-op one; with it, the consented back end starts once.
TEST(ConsentGatedAdServiceTest, OnlyConsentStartsTheConsentedBackEnd) {
    std::string calls;
    int built = 0;
    // The factory counts its calls, which shows both that refusing consent builds nothing and that
    // a repeated consent does not build a second back end. `calls` is declared before the gate, so
    // it is destroyed after it.
    sky::ConsentGatedAdService gate([&] {
        ++built;
        return std::make_unique<RecordingAdService>(calls);
    });
    bool ready = false;
    gate.Start(false, [&] { ready = true; });
    EXPECT_STREQ(gate.Name(), "none");
    EXPECT_EQ(built, 0);
    gate.ShowInterstitial(1);
    EXPECT_EQ(calls, "");
    gate.Start(true, [&] { ready = true; });
    gate.Start(true, [&] { ready = true; });
    EXPECT_EQ(built, 1);
    EXPECT_STREQ(gate.Name(), "recording");
    // The back end is built once, yet each consented Start is passed on to it, hence the word
    // twice.
    EXPECT_EQ(calls, "start(yes) start(yes)");
}

TEST(HouseAdServiceTest, AnInterstitialCanBeClosedOnlyAfterTwoSecondsOfRealTime) {
    TestWorld world;
    sky::HouseAdService house(world.GetWorld(), [](int placement) {
        return sky::HouseAdCreative{"Placement " + std::to_string(placement), "A tip."};
    });
    // A request made before Start is lost rather than kept, so it is made again after Start.
    house.RequestInterstitial();
    EXPECT_FALSE(house.IsInterstitialReady(4)) << "nothing is ready before the service starts";
    house.Start(true, [] {});
    house.RequestInterstitial();
    house.ShowInterstitial(4);
    ASSERT_NE(house.ShownFullScreen(), nullptr);
    EXPECT_FALSE(house.IsInterstitialReady(4)) << "showing uses the ad up";
    world->SetTimeScale(0.0f);  // a paused game still counts down
    auto* panel = house.ShownFullScreen()->GetComponent<sky::HouseAdPanel>();
    // Sixty steps make one second here. Closing at that point has no effect; with the step after
    // it and the 61 below, 122 steps have passed, just over the two seconds needed.
    world.Step(60);
    panel->Close();
    world.Step();
    ASSERT_NE(house.ShownFullScreen(), nullptr) << "one second in, the ad stays";
    EXPECT_FALSE(panel->closeButton.Get()->IsInteractable());
    world.Step(61);
    EXPECT_TRUE(panel->closeButton.Get()->IsInteractable());
    panel->Close();
    world.Step();
    EXPECT_EQ(house.ShownFullScreen(), nullptr);
}

}  // namespace
}  // namespace skyline
