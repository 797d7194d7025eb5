/*
 * Builds house ads as scene objects: dormant widgets filled with the creative source's text, then
 * awoken as one tree. For the full-screen kinds, Start with consent must come first, because a
 * request copies the started flag into a ready flag and a show uses that up. Both kinds share one
 * builder and one slot; banners are kept by view and the native ad has its own slot. The panel
 * component on a full-screen ad counts time in Update and removes the ad from Close. The service
 * holds its ads through Refs and tests them for null, since an ad can go away without the service
 * being told.
 */
#include "platform/services/HouseAdService.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/services/PageOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelFade.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTheme.h"

namespace sky {

namespace {

constexpr RectLayout kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A dormant widget under `parent`: the tree is awoken as a whole once it is built.
GameObject& Widget(World& world, const char* name, Transform& parent, const RectLayout& layout) {
    GameObject& object = world.CreateDormantObject(name, &parent);
    object.AddComponent<RectTransform>().SetLayout(layout);
    return object;
}

Image& Fill(GameObject& object, const Color& color, bool panel = false) {
    Image& image = object.AddComponent<Image>();
    image.SetColor(color);
    if (panel)
        image.SetPanel(true);
    return image;
}

Text& Label(GameObject& object, std::string text, const Color& color, TextAlignment alignment) {
    Text& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
}

// Wraps the text in a size tag. The cast drops a fraction, so 18.5 would be written as 18.
std::string Sized(float size, const std::string& text) {
    return Concat("<size=", static_cast<int>(size), ">", text, "</size>");
}

// The root of an ad that stands on its own. Full-screen cards and banners get the same sort order
// and differ in navigation: the card has a button to reach, the banner has none.
GameObject& CanvasRoot(World& world, const char* name, bool navigation) {
    GameObject& root = world.CreateDormantObject(name);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortOrder(HouseAdService::kSortOrder);
    canvas.SetNavigable(navigation);
    return root;
}

}  // namespace

HouseAdService::HouseAdService(World& world, CreativeSource creatives)
    : m_world(world), m_creatives(std::move(creatives)) {}

void HouseAdService::Start(bool consent, std::function<void()> onReady) {
    // A refusal leaves m_started as it was and does not call onReady. On a service that was not
    // started before, later requests then leave both ready flags false, so the full-screen shows
    // return at once.
    if (!consent) {
        Log::Info("ads: house: not started without the player's consent");
        return;
    }
    // Set before onReady runs, so that the callback can already request an ad and find it ready.
    m_started = true;
    Log::Info("ads: house: ready (offline, no tracking)");
    if (onReady)
        onReady();
}

void HouseAdService::ShowInterstitial(int placement) {
    if (!m_interstitialReady)
        return;
    // One request pays for one show: a second ShowInterstitial without a new request returns
    // above.
    m_interstitialReady = false;
    ShowFullScreen(placement, "interstitial");
}

void HouseAdService::ShowRewardedVideo(int placement) {
    if (!m_rewardedReady)
        return;
    m_rewardedReady = false;
    ShowFullScreen(placement, "rewarded video");
}

void HouseAdService::ShowFullScreen(int placement, const char* kind) {
    // Interstitials and rewarded videos share this slot, so a new one replaces whichever is still
    // up instead of stacking on it.
    if (GameObject* old = m_fullScreen.Get())
        m_world.Destroy(*old);
    // Without a creative source the card still appears, with an empty title and body.
    const HouseAdCreative creative = m_creatives ? m_creatives(placement) : HouseAdCreative{};
    Log::Info(Concat("ads: house: ", kind, " at placement ", placement, ": ", creative.title));

    GameObject& root = CanvasRoot(m_world, "HouseAd", true);
    root.AddComponent<PanelFade>();
    Transform& top = root.GetTransform();
    Fill(Widget(m_world, "Dim", top, kFill), UiTheme::kDim);  // takes the pointers meant for the screen below
    GameObject& card = Widget(m_world, "Card", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 420}, {}});
    Fill(card, UiTheme::kPanel, true);
    Transform& inside = card.GetTransform();
    Label(Widget(m_world, "Badge", inside, {{0, 0}, {1, 0}, {0.5f, 0}, {-64, 40}, {0, 28}}),
          Sized(UiTheme::kSmallSize, "FROM SKYLINE VIGILANTE"), UiTheme::kAmber, TextAlignment::Left);
    Label(Widget(m_world, "Title", inside, {{0, 0}, {1, 0}, {0.5f, 0}, {-64, 64}, {0, 76}}),
          Sized(UiTheme::kHeadingSize, creative.title), UiTheme::kText, TextAlignment::Left);
    Label(Widget(m_world, "Body", inside, {{0, 0}, {1, 0}, {0.5f, 0}, {-64, 150}, {0, 150}}),
          Sized(UiTheme::kBodySize, creative.body), UiTheme::kTextMuted, TextAlignment::Left);
    GameObject& close = Widget(m_world, "Close", inside, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {260, 64}, {0, -36}});
    Button& button = close.AddComponent<Button>();
    button.SetStyle(ButtonStyle::Primary);
    button.SetCancel(true);
    // Unusable at first; HouseAdPanel::Update enables it when the countdown reaches 0. The label
    // starts empty for the same reason: the first Update writes it.
    button.SetInteractable(false);
    Text& closeLabel = Label(close, "", UiTheme::kText, TextAlignment::Center);

    // The panel sits on the root, not on the card, because Close destroys the panel's own object
    // and has to take the dimmed background along with the card.
    HouseAdPanel& panel = root.AddComponent<HouseAdPanel>();
    panel.closeButton = &button;
    panel.closeLabel = &closeLabel;
    // The click reaches the panel by operation name, so "Close" must match the name registered in
    // HouseAdPanel::Describe.
    button.onClick.push_back({Ref<Component>(&panel), "Close", {}});
    m_world.Awaken(root);
    m_fullScreen = &root;
}

void HouseAdService::ShowBanner(BannerView view, int placement) {
    // Showing a view again replaces its banner. Other views are left alone, and their strips have
    // the same position.
    HideBanner(view);
    const HouseAdCreative creative = m_creatives ? m_creatives(placement) : HouseAdCreative{};
    GameObject& root = CanvasRoot(m_world, "HouseBanner", false);
    GameObject& strip =
        Widget(m_world, "Strip", root.GetTransform(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {720, 54}, {0, -10}});
    Fill(strip, UiTheme::kPanel, true);
    Label(Widget(m_world, "Line", strip.GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -14}, {0, 0}}),
          Concat(Sized(UiTheme::kSmallSize, creative.title + "  \xE2\x80\xA2  "),
                 Sized(UiTheme::kSmallSize, creative.body)),
          UiTheme::kText, TextAlignment::Center);
    m_world.Awaken(root);
    m_banners[view] = &root;
}

void HouseAdService::HideBanner(BannerView view) {
    auto it = m_banners.find(view);
    if (it == m_banners.end())
        return;
    // The banner object may already be gone, for example after a scene change. Its entry is erased
    // either way, and a view with no entry is ignored.
    if (GameObject* banner = it->second.Get())
        m_world.Destroy(*banner);
    m_banners.erase(it);
}

GameObject* HouseAdService::ShownBanner(BannerView view) const {
    auto it = m_banners.find(view);
    // Null both for a view that has no banner entry and for one whose banner object no longer
    // exists.
    return it == m_banners.end() ? nullptr : it->second.Get();
}

void HouseAdService::ShowNativeAd(GameObject& panel, int placement) {
    HideNativeAd();
    const HouseAdCreative creative = m_creatives ? m_creatives(placement) : HouseAdCreative{};
    // The card hangs under the caller's panel and gets no canvas here, so kSortOrder does not
    // apply to it as it does to the other ads.
    GameObject& card = Widget(m_world, "HouseNativeAd", panel.GetTransform(), kFill);
    Fill(card, UiTheme::kPanel, true);
    Label(Widget(m_world, "Title", card.GetTransform(), {{0, 0}, {1, 0}, {0.5f, 0}, {-32, 44}, {0, 16}}),
          Sized(UiTheme::kBodySize, creative.title), UiTheme::kAmber, TextAlignment::Left);
    Label(Widget(m_world, "Body", card.GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0}, {-32, -76}, {0, 64}}),
          Sized(UiTheme::kSmallSize, creative.body), UiTheme::kText, TextAlignment::Left);
    m_world.Awaken(card);
    m_native = &card;
}

void HouseAdService::HideNativeAd() {
    if (GameObject* native = m_native.Get())
        m_world.Destroy(*native);
    m_native = nullptr;
}

void HouseAdService::DestroyIconAd(GameObject&) {
    // The house back end shows no icon ads, so there is never one to remove.
}

std::string HouseAdService::RateUsPage() const {
    // This is a page name, not an address; PageOpener::Open looks the address up in its loaded
    // pages.
    return PageOpener::kRateUsPage;
}

std::string HouseAdService::MoreAppsPage() const {
    return PageOpener::kMoreAppsPage;
}

void HouseAdPanel::Describe(TypeBuilder<HouseAdPanel>& t) {
    t.Operation("Close", &HouseAdPanel::Close);
}

void HouseAdPanel::Update() {
    // Unscaled time keeps the countdown running when the game's time is slowed or stopped.
    m_shownFor += GetWorld().GetTime().unscaledDeltaTime;
    // Rounded up so that the label does not show 0 too early: after 0.5 s, 1.5 s remain and it
    // shows 2; after 1.2 s, 0.8 s remain and it shows 1; from 2 s on CanClose gives 0.
    const int countdown = CanClose() ? 0 : static_cast<int>(std::ceil(HouseAdService::kCloseDelay - m_shownFor));
    // The button and label are touched only when the number changes. The field starts at -1, which
    // no countdown yields, so the first Update gets past this test.
    if (countdown == m_shownCountdown)
        return;
    m_shownCountdown = countdown;
    if (Button* button = closeButton.Get())
        button->SetInteractable(countdown == 0);
    if (Text* label = closeLabel.Get()) {
        label->SetText(countdown == 0 ? Concat("<size=", static_cast<int>(UiTheme::kBodySize), ">Close</size>")
                                      : Concat("<size=", static_cast<int>(UiTheme::kBodySize), ">Close in ",
                                               countdown, "</size>"));
    }
}

void HouseAdPanel::Close() {
    // Checked here as well as through the button's state, so running the operation by another
    // route before the delay is over does nothing.
    if (CanClose())
        GetWorld().Destroy(GetGameObject());
}

void RegisterServiceTypes(TypeRegistry& registry) {
    registry.Register<HouseAdPanel>();
}

}  // namespace sky
