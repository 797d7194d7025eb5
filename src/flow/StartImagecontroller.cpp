/*
 * Runs the splash as a chain of delayed calls: each logo step moves the cover, then schedules the
 * next step by name until the last one loads the menu. The chain begins in Start when the stored
 * consent reads 1, and otherwise waits for the agree button. A static counter set in Awake lives
 * as long as the process and makes later visits skip the chain.
 */
#include "flow/StartImagecontroller.h"

#include "ads/Zelk_Ads.h"
#include "flow/GlobalScripts.h"
#include "flow/UiPanels.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/services/PageOpener.h"
#include "platform/ui/PanelFade.h"

namespace skyline {

namespace {

using UiPanels::SetActive;

// Each delay counts from the step before it, so the cover returns at 3 s, the game's logo appears
// at 9 s and the menu loads at 16 s.
constexpr float kCompanyLogoSeconds = 3.0f;
constexpr float kDarkBeforeGameLogoSeconds = 6.0f;
constexpr float kGameLogoSeconds = 7.0f;

}  // namespace

int StartImagecontroller::firstcount = 0;

void StartImagecontroller::Describe(sky::TypeBuilder<StartImagecontroller>& t) {
    t.Field("startimage", &StartImagecontroller::startimage);
    t.Field("AddLoder", &StartImagecontroller::AddLoder);
    t.Field("PrivacyObj", &StartImagecontroller::PrivacyObj);
    t.Field("NativeBan", &StartImagecontroller::NativeBan);
    t.Field("CompanyImg", &StartImagecontroller::CompanyImg);
    t.Field("GameImg", &StartImagecontroller::GameImg);
    t.Field("logoCover", &StartImagecontroller::logoCover);
    t.Operation("On_AgreeButton", &StartImagecontroller::On_AgreeButton);
    t.Operation("On_PrivacyButton", &StartImagecontroller::On_PrivacyButton);
    t.Operation("On_NativeBanRun", &StartImagecontroller::On_NativeBanRun);
    // Invoke names these steps by string, so renaming one means changing the matching Invoke call
    // as well.
    t.Operation("companyimagefadein", &StartImagecontroller::companyimagefadein);
    t.Operation("load_gameimage", &StartImagecontroller::load_gameimage);
    t.Operation("gameimagefadein", &StartImagecontroller::gameimagefadein);
}

void StartImagecontroller::Awake() {
    if (firstcount != 0) {
        // Start tests this flag, so a repeated visit starts no ads and schedules no logo step.
        m_leaving = true;
        GetWorld().Scenes().LoadScene(kMenuBuildIndex);
        return;
    }
    firstcount = 1;
}

void StartImagecontroller::Start() {
    // An answer not stored yet reads as 0, which leaves the consent panel waiting for
    // On_AgreeButton.
    if (m_leaving || sky::PreferenceStore::Default().GetInt(PreferenceKeys::GDPRConsentAd, 0) != 1)
        return;
    StartAds();
    StartLogoSequence();
}

void StartImagecontroller::On_AgreeButton() {
    sky::PreferenceStore::Default().SetInt(PreferenceKeys::GDPRConsentAd, 1);
    StartAds();
    StartLogoSequence();
}

void StartImagecontroller::On_PrivacyButton() {
    sky::PageOpener::Default().Open(sky::PageOpener::kPrivacyPage);
}

void StartImagecontroller::On_NativeBanRun() {
    SetActive(NativeBan, true);
}

void StartImagecontroller::StartAds() {
    if (Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld()))
        ads->initializeAds();
}

void StartImagecontroller::StartLogoSequence() {
    SetActive(PrivacyObj, false);
    SetActive(startimage, true);
    SetActive(AddLoder, true);
    SetActive(CompanyImg, true);
    SetActive(GameImg, false);
    FadeLogo(true);
    Invoke("companyimagefadein", kCompanyLogoSeconds);
}

void StartImagecontroller::companyimagefadein() {
    FadeLogo(false);
    Invoke("load_gameimage", kDarkBeforeGameLogoSeconds);
}

void StartImagecontroller::load_gameimage() {
    SetActive(CompanyImg, false);
    SetActive(GameImg, true);
    FadeLogo(true);
    Invoke("gameimagefadein", kGameLogoSeconds);
}

void StartImagecontroller::gameimagefadein() {
    FadeLogo(false);
    GetWorld().Scenes().LoadScene(kMenuBuildIndex);
}

void StartImagecontroller::FadeLogo(bool reveal) {
    sky::PanelFade* cover = logoCover.Get();
    if (!cover)
        return;
    // The fade acts on the cover, not on the logo, so fading the cover out is what reveals the
    // logo.
    if (reveal)
        cover->FadeOut();
    else
        cover->FadeIn();
}

}  // namespace skyline
