/*
 * Runs the hero carousel from two stored values, the hero shown and its price index, which
 * SetShownHero writes together. A step hides the heroes, stores the new index, then shows that
 * hero with its price and the buttons that fit its ownership. Update refreshes the money labels,
 * glides this object toward the transform in MainCam and sets the arrows. Buying passes through a
 * confirmation, and the stored balance changes only in onYesButtonPressed.
 */
#include "heroes/CameraAnimMove.h"

#include <algorithm>

#include "ads/Zelk_AdIDs.h"
#include "flow/GlobalScripts.h"
#include "flow/UiPanels.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace skyline {

namespace {

using UiPanels::SetActive;

constexpr const char* kLevelButtonsScene = "LevelSelection_LS3";
constexpr const char* kMenuScene = "MainMenu_664";

sky::PreferenceStore& Store() {
    return sky::PreferenceStore::Default();
}

void SetTextShown(const sky::Ref<sky::Text>& label, bool shown) {
    if (sky::Text* text = label.Get())
        text->SetEnabled(shown);
}

void SetInteractable(const sky::Ref<sky::Button>& button, bool interactable) {
    if (sky::Button* target = button.Get())
        target->SetInteractable(interactable);
}

}  // namespace

void CameraAnimMove::Describe(sky::TypeBuilder<CameraAnimMove>& t) {
    t.Field("MainCam", &CameraAnimMove::MainCam);
    t.Field("Positions", &CameraAnimMove::Positions);
    t.Field("buttonSound", &CameraAnimMove::buttonSound);
    t.Field("GOList", &CameraAnimMove::GOList);
    t.Field("Players_Price", &CameraAnimMove::Players_Price);
    t.Field("Total_Currency", &CameraAnimMove::Total_Currency);
    t.Field("Total_Currency1", &CameraAnimMove::Total_Currency1);
    t.Field("Total_Currency2", &CameraAnimMove::Total_Currency2);
    t.Field("Total_Currency3", &CameraAnimMove::Total_Currency3);
    t.Field("Total_Currency4", &CameraAnimMove::Total_Currency4);
    t.Field("Player_Price_Text", &CameraAnimMove::Player_Price_Text);
    t.Field("buy_Button", &CameraAnimMove::buy_Button);
    t.Field("LockButton", &CameraAnimMove::LockButton);
    t.Field("NextButton", &CameraAnimMove::NextButton);
    t.Field("Player_Selection_Panel", &CameraAnimMove::Player_Selection_Panel);
    t.Field("Are_You_Sure", &CameraAnimMove::Are_You_Sure);
    t.Field("NoEnoughMoney", &CameraAnimMove::NoEnoughMoney);
    t.Field("leftarrow", &CameraAnimMove::leftarrow);
    t.Field("rightarrow", &CameraAnimMove::rightarrow);
    t.Field("speed", &CameraAnimMove::speed);
    t.Operation("Right_Pressed", &CameraAnimMove::Right_Pressed);
    t.Operation("Left_Pressed", &CameraAnimMove::Left_Pressed);
    t.Operation("onBuyButtonPressed", &CameraAnimMove::onBuyButtonPressed);
    t.Operation("onYesButtonPressed", &CameraAnimMove::onYesButtonPressed);
    t.Operation("onNoButtonPressed", &CameraAnimMove::onNoButtonPressed);
    t.Operation("No_Enough_Money", &CameraAnimMove::No_Enough_Money);
    t.Operation("OnNext", &CameraAnimMove::OnNext);
    t.Operation("OnBack", &CameraAnimMove::OnBack);
    t.Operation("ButtonBack", &CameraAnimMove::ButtonBack);
    t.Operation("ButtonNexLevel", &CameraAnimMove::ButtonNexLevel);
    t.Operation("BackButton", &CameraAnimMove::BackButton);
    t.Operation("playbutton", &CameraAnimMove::playbutton);
}

// Hero 0 has no ownership key, so it is answered before the range check. An index outside the key
// range counts as not owned, and so does a key never written, which reads as 0.
bool CameraAnimMove::IsOwned(int hero) {
    if (hero == 0)
        return true;
    if (hero < PreferenceKeys::kFirstOwnedHeroKey || hero > PreferenceKeys::kLastOwnedHeroKey)
        return false;
    return Store().GetInt(PreferenceKeys::OwnedHero(hero), 0) == 1;
}

int CameraAnimMove::ShownHero() {
    return Store().GetInt(PreferenceKeys::MyPlayers, 0);
}

// Both keys get the same index, so that ShownPrice looks up the price of the hero on stage.
// Conditions may then replace the index, so callers must read it back with ShownHero.
void CameraAnimMove::SetShownHero(int hero) {
    Store().SetInt(PreferenceKeys::MyPlayers, hero);
    Store().SetInt(PreferenceKeys::PlayerPrice, hero);
    Conditions();
}

// Works as the carousel's end stop: a step right from hero 3 stores 4, which is outside 0..3, and
// both keys fall back to 0. A step left from hero 0 stores -1 and also ends at 0.
void CameraAnimMove::Conditions() {
    const auto outside = [](int value) { return value < 0 || value >= kHeroCount; };
    if (outside(Store().GetInt(PreferenceKeys::MyPlayers, 0)) || outside(Store().GetInt(PreferenceKeys::PlayerPrice, 0))) {
        Store().SetInt(PreferenceKeys::MyPlayers, 0);
        Store().SetInt(PreferenceKeys::PlayerPrice, 0);
    }
}

// A price list shorter than the hero count gives 0 here instead of a read past its end.
int CameraAnimMove::ShownPrice() const {
    const int index = Store().GetInt(PreferenceKeys::PlayerPrice, 0);
    return index >= 0 && index < static_cast<int>(Players_Price.size()) ? Players_Price[static_cast<size_t>(index)] : 0;
}

void CameraAnimMove::Start() {
    GetWorld().SetTimeScale(1.0f);
    // No balance of 0 or more equals -1, so the first ShowBalance fills the labels even when the
    // player has no money.
    m_shownBalance = -1;
    All_Player_Off();
    All_text_Buttons_Off();
    SetShownHero(0);
    ShowHero(0);
    ShowBalance();
}

void CameraAnimMove::Update() {
    ShowBalance();
    GlideRig();
    UpdateArrows();
}

void CameraAnimMove::ShowBalance() {
    const int balance = Store().GetInt(PreferenceKeys::Total_Currency, 0);
    if (balance == m_shownBalance)
        return;  // the labels are rewritten only when the money changes
    m_shownBalance = balance;
    const std::string text = sky::Concat("$", balance);
    for (const sky::Ref<sky::Text>* label :
         {&Total_Currency, &Total_Currency1, &Total_Currency2, &Total_Currency3, &Total_Currency4}) {
        if (sky::Text* target = label->Get())
            target->SetText(text);
    }
}

void CameraAnimMove::GlideRig() {
    sky::Transform* spot = MainCam.Get();
    if (!spot)
        return;
    // The blend is a share of the distance still left, so the rig slows as it nears the spot. At
    // speed 1 a 0.02 s frame covers 2 percent of it; a 2 s stall would give 2, and the cap of 1
    // lands the rig on the spot instead of beyond it.
    const float blend = std::min(1.0f, GetWorld().GetTime().deltaTime * speed);
    sky::Transform& rig = GetTransform();
    rig.SetPositionAndRotation(sky::Vector3::Lerp(rig.Position(), spot->Position(), blend),
                               sky::Quaternion::Slerp(rig.Rotation(), spot->Rotation(), blend));
}

void CameraAnimMove::UpdateArrows() {
    const int hero = ShownHero();
    SetInteractable(leftarrow, hero > 0);
    SetInteractable(rightarrow, hero < kHeroCount - 1);
}

void CameraAnimMove::StepHero(int step) {
    PlayButtonSound();
    All_Player_Off();
    All_text_Buttons_Off();
    SetShownHero(ShownHero() + step);
    // Read back from the store, because Conditions may have changed the index just written.
    ShowHero(ShownHero());
}

// A hero without an entry in GOList or Positions skips just that part. Setting MainCam moves
// nothing by itself: it gives GlideRig a new target for the coming frames.
void CameraAnimMove::ShowHero(int hero) {
    if (hero >= 0 && hero < static_cast<int>(GOList.size()))
        SetActive(GOList[static_cast<size_t>(hero)], true);
    if (hero >= 0 && hero < static_cast<int>(Positions.size()))
        MainCam = Positions[static_cast<size_t>(hero)];
    if (sky::Text* price = Player_Price_Text.Get())
        price->SetText(sky::Concat("$", ShownPrice()));
    ShowOwnership(hero);
    // Only an owned hero is remembered. Browsing from hero 0 to an unbought hero 2 leaves 0 here,
    // and KeepLastOwnedHero returns to it.
    if (IsOwned(hero))
        m_lastOwnedShown = hero;
}

void CameraAnimMove::ShowOwnership(int hero) {
    const bool owned = IsOwned(hero);
    SetTextShown(Player_Price_Text, !owned);
    SetActive(buy_Button, !owned);
    SetActive(LockButton, !owned);
    SetActive(NextButton, owned);
}

void CameraAnimMove::All_Player_Off() {
    for (const auto& hero : GOList)
        SetActive(hero, false);
}

void CameraAnimMove::All_text_Buttons_Off() {
    // With fewer than two prices the buying controls are left as they are here; ShowOwnership
    // still sets them for the hero shown.
    if (Players_Price.size() < 2)
        return;
    SetTextShown(Player_Price_Text, false);
    SetActive(buy_Button, false);
    SetActive(LockButton, false);
}

void CameraAnimMove::onBuyButtonPressed() {
    PlayButtonSound();
    // Money equal to the price is enough. Nothing is paid here: the purchase itself waits for
    // onYesButtonPressed.
    if (Store().GetInt(PreferenceKeys::Total_Currency, 0) < ShownPrice()) {
        SetActive(NoEnoughMoney, true);
        Invoke("No_Enough_Money", kNoMoneySeconds);
        return;
    }
    SetActive(Are_You_Sure, true);
}

void CameraAnimMove::No_Enough_Money() {
    SetActive(NoEnoughMoney, false);
}

void CameraAnimMove::onYesButtonPressed() {
    PlayButtonSound();
    // Hero, price and balance are read afresh rather than carried over from onBuyButtonPressed, so
    // the check below judges the state at the moment of payment.
    const int hero = ShownHero();
    const int price = ShownPrice();
    const int balance = Store().GetInt(PreferenceKeys::Total_Currency, 0);
    SetActive(Are_You_Sure, false);
    SetActive(Player_Selection_Panel, true);
    // The confirmation may be stale (a second tap, a hero already bought): it pays only for a hero it can.
    if (IsOwned(hero) || balance < price || hero < PreferenceKeys::kFirstOwnedHeroKey) {
        sky::Log::Warning(sky::Concat("CameraAnimMove: purchase of hero ", hero, " refused (owned or $", balance,
                                      " below $", price, ")"));
        // A refusal still redraws the buttons, so they match what the player really owns.
        ShowOwnership(hero);
        return;
    }
    Store().SetInt(PreferenceKeys::Buyed, hero);
    // The price is taken and the hero marked as owned in the same call, so a second confirmation
    // finds IsOwned true and takes no more money.
    Store().SetInt(PreferenceKeys::Total_Currency, balance - price);
    Store().SetInt(PreferenceKeys::OwnedHero(hero), 1);
    ShowBalance();
    ShowOwnership(hero);
    m_lastOwnedShown = hero;
}

void CameraAnimMove::onNoButtonPressed() {
    PlayButtonSound();
    SetActive(Are_You_Sure, false);
    SetActive(Player_Selection_Panel, true);
}

// Must run before the scene is loaded, since the stored index is what remains of the choice once
// the carousel is gone. The hero it falls back to is 0 or one that passed IsOwned.
void CameraAnimMove::KeepLastOwnedHero() {
    if (!IsOwned(ShownHero()))
        SetShownHero(m_lastOwnedShown);
}

void CameraAnimMove::ButtonNexLevel() {
    PlayButtonSound();
    KeepLastOwnedHero();
    GetWorld().Scenes().LoadScene(kLevelButtonsScene);
    Zelk_AdIDs::LogEvent("Next_PlayerSelection");
}

void CameraAnimMove::ButtonBack() {
    PlayButtonSound();
    KeepLastOwnedHero();
    // Relies on the build order: the scene to return to must sit one index below this one, as
    // OnNext needs its target one index above.
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveSceneIndex() - 1);
    Zelk_AdIDs::LogEvent("Back_PlayerSelection");
}

void CameraAnimMove::OnNext() {
    PlayButtonSound();
    KeepLastOwnedHero();
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveSceneIndex() + 1);
}

void CameraAnimMove::OnBack() {
    PlayButtonSound();
    KeepLastOwnedHero();
    GetWorld().Scenes().LoadScene(kMenuScene);
}

void CameraAnimMove::BackButton() {
    for (size_t i = 0; i < GOList.size(); ++i)
        SetActive(GOList[i], i == 0);
    if (!Positions.empty())
        MainCam = Positions[0];
}

void CameraAnimMove::playbutton() {
    if (!Positions.empty())
        MainCam = Positions[0];
    SetShownHero(0);
    All_text_Buttons_Off();
}

void CameraAnimMove::PlayButtonSound() {
    // Stays silent when the object has no audio source or no clip is set.
    if (auto* source = GetGameObject().GetComponent<sky::AudioSource>(); source && buttonSound)
        source->PlayOneShot(buttonSound);
}

}  // namespace skyline
