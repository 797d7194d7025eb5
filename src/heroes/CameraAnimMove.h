#pragma once
// The hero carousel: four heroes on a stage, a camera rig gliding to the spot of the hero shown, the
// player's money on five labels, the shown hero's price, and buying a hero not owned yet with currency
// after a confirmation. "MyPlayers" (and "PlayerPrice" with it) is the hero shown; hero 0 is always owned,
// hero k once "car<k>" is 1.
//
// Leaving the carousel keeps "MyPlayers" on the last owned hero shown, so a hero not bought is never
// taken into play; a confirmed purchase checks the balance and the shown hero again before it pays.

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class AudioClip;
class Button;
class Text;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class CameraAnimMove : public sky::Behaviour {
    SKY_COMPONENT(CameraAnimMove, sky::Behaviour)

public:
    /// Operations: Right_Pressed, Left_Pressed, onBuyButtonPressed, onYesButtonPressed, onNoButtonPressed,
    /// OnNext, OnBack, ButtonBack, ButtonNexLevel, BackButton, playbutton, No_Enough_Money.
    static void Describe(sky::TypeBuilder<CameraAnimMove>& t);

    /// Heroes on the carousel.
    static constexpr int kHeroCount = 4;
    /// Seconds the not-enough-money notice stays up.
    static constexpr float kNoMoneySeconds = 0.5f;

    /// Whether hero `hero` belongs to the player.
    static bool IsOwned(int hero);

    void Start() override;
    void Update() override;

    void Right_Pressed() { StepHero(+1); }
    void Left_Pressed() { StepHero(-1); }
    void onBuyButtonPressed();
    void onYesButtonPressed();
    void onNoButtonPressed();
    void No_Enough_Money();
    void OnNext();
    void OnBack();
    void ButtonBack();
    void ButtonNexLevel();
    void BackButton();
    void playbutton();

    sky::Ref<sky::Transform> MainCam;
    std::vector<sky::Ref<sky::Transform>> Positions;
    std::shared_ptr<const sky::AudioClip> buttonSound;
    std::vector<sky::Ref<sky::GameObject>> GOList;
    std::vector<int> Players_Price;
    sky::Ref<sky::Text> Total_Currency;
    sky::Ref<sky::Text> Total_Currency1;
    sky::Ref<sky::Text> Total_Currency2;
    sky::Ref<sky::Text> Total_Currency3;
    sky::Ref<sky::Text> Total_Currency4;
    sky::Ref<sky::Text> Player_Price_Text;
    sky::Ref<sky::GameObject> buy_Button;
    sky::Ref<sky::GameObject> LockButton;
    sky::Ref<sky::GameObject> NextButton;
    sky::Ref<sky::GameObject> Player_Selection_Panel;
    sky::Ref<sky::GameObject> Are_You_Sure;
    sky::Ref<sky::GameObject> NoEnoughMoney;
    sky::Ref<sky::Button> leftarrow;
    sky::Ref<sky::Button> rightarrow;
    float speed = 1.0f;

private:
    static int ShownHero();
    static void SetShownHero(int hero);
    /// Resets "MyPlayers" and "PlayerPrice" to 0 when either left 0..3.
    static void Conditions();
    int ShownPrice() const;
    void StepHero(int step);
    void ShowHero(int hero);
    void ShowOwnership(int hero);
    void All_Player_Off();
    void All_text_Buttons_Off();
    void ShowBalance();
    void UpdateArrows();
    void GlideRig();
    void KeepLastOwnedHero();
    void PlayButtonSound();

    int m_lastOwnedShown = 0;
    int m_shownBalance = -1;  ///< the money the labels show
};

}  // namespace skyline
