/*
 * Turns player input into requests for the hero's body and fight controller. Button presses are
 * sampled once per frame in Update, while sticks, crouch and sprint are read in the physics step,
 * which builds a move vector suited to the character's current mode and passes it to Move. A jump
 * press bridges the two rates: m_Jump holds it from the frame that saw it until the next physics
 * step uses it.
 */
#include "player/ThirdPersonUserControl.h"

#include "combat/PlayerFightController.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "player/CameraRelativeMove.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {
constexpr sky::InputId kJump = sky::InputId::Of("Jump");
constexpr sky::InputId kRoll = sky::InputId::Of("Roll");
constexpr sky::InputId kPunch = sky::InputId::Of("Punch");
constexpr sky::InputId kKick = sky::InputId::Of("Kick");
constexpr sky::InputId kWebThrow = sky::InputId::Of("WebThrow");
constexpr sky::InputId kSprint = sky::InputId::Of("Sprint");
constexpr sky::InputId kCrouch = sky::InputId::Of("Crouch");
constexpr sky::InputId kStickX = sky::InputId::Of("HorizontalJoystick");
constexpr sky::InputId kStickY = sky::InputId::Of("VerticalJoystick");
constexpr sky::InputId kHorizontal = sky::InputId::Of("Horizontal");
constexpr sky::InputId kVertical = sky::InputId::Of("Vertical");
constexpr sky::InputId kCrawlTurn = sky::InputId::Of("HCrawlJoystick");
constexpr sky::InputId kCrawlAdvance = sky::InputId::Of("VCrawlJoystick");
// Full forward stick (v = 1) in Standard mode gives z = 0.75; only sprint reaches 1.
constexpr float kWalkFraction = 0.75f;  ///< the stick alone asks for this fraction of full speed
}  // namespace

void ThirdPersonUserControl::Describe(sky::TypeBuilder<ThirdPersonUserControl>& t) {
    t.Field("m_Jump", &ThirdPersonUserControl::m_Jump);
    t.Field("jumped", &ThirdPersonUserControl::jumped);
    t.Field("h", &ThirdPersonUserControl::h);
    t.Field("v", &ThirdPersonUserControl::v);
}

void ThirdPersonUserControl::Start() {
    m_input = &GetWorld().System<sky::InputSystem>();
    m_Cam = FindMainCamera(GetWorld());
    m_Character = GetGameObject().GetComponent<ThirdPersonCharacter>();
    m_Fight = GetGameObject().GetComponent<PlayerFightController>();
}

void ThirdPersonUserControl::Update() {
    // Runs before the character check, so a fight controller still gets its buttons when there is
    // no character.
    HandOverFightButtons();
    ThirdPersonCharacter* character = m_Character.Get();
    if (!character)
        return;
    // A press reported by GetButtonDown lasts one frame, and a frame may pass without a physics
    // step. Sampling again while one is pending would let simple mode overwrite true with false
    // and lose the jump.
    if (!m_Jump)
        SampleJump(*character);
    character->Roll = m_input->OnScreen().GetButtonDown(kRoll);
}

void ThirdPersonUserControl::HandOverFightButtons() {
    PlayerFightController* fight = m_Fight.Get();
    if (!fight)
        return;
    const sky::OnScreenControls& controls = m_input->OnScreen();
    // Punch, kick and jump are passed as held states, the web throw only in the frame it is
    // pressed.
    fight->SetButtons({controls.GetButton(kPunch), controls.GetButton(kKick), controls.GetButton(kJump),
                       controls.GetButtonDown(kWebThrow)});
}

void ThirdPersonUserControl::SampleJump(const ThirdPersonCharacter& character) {
    switch (GameControl::CurrentMode()) {
        case ControlMode::touch:
            // An airborne press is ignored: with touch controls a jump (or a wall grab) starts from the
            // ground. On a wall the press lets go, or the Jump button could never end a crawl.
            if ((character.m_IsGrounded || character.CameraMode == CharacterCameraMode::Crawller) &&
                m_input->OnScreen().GetButtonDown(kJump))
                m_Jump = true;
            break;
        case ControlMode::simple:
            // Plain assignment is enough because Update calls this only while m_Jump is false.
            m_Jump = m_input->GetButtonDown(kJump);
            break;
    }
}

void ThirdPersonUserControl::FixedUpdate() {
    ThirdPersonCharacter* character = m_Character.Get();
    if (!character)
        return;
    ReadStick();
    const bool crouch = m_input->GetButton(kCrouch);
    // CameraMode is read before Move runs, so a mode change made inside Move shapes the vector
    // from the next step on.
    BuildMove(*character);
    character->SetCrawlStick(m_input->OnScreen().GetAxis(kCrawlTurn), m_input->OnScreen().GetAxis(kCrawlAdvance));
    character->Move(m_Move, crouch, m_Jump);
    // Cleared whether or not Move acted on it; when several physics steps fall in one frame, only
    // the first sees the jump.
    m_Jump = false;
}

void ThirdPersonUserControl::ReadStick() {
    switch (GameControl::CurrentMode()) {
        case ControlMode::touch:
            h = m_input->OnScreen().GetAxis(kStickX);
            v = m_input->OnScreen().GetAxis(kStickY);
            break;
        case ControlMode::simple:
            h = m_input->GetAxis(kHorizontal);
            v = m_input->GetAxis(kVertical);
            break;
    }
}

void ThirdPersonUserControl::BuildMove(const ThirdPersonCharacter& character) {
    // Sprint replaces the stick instead of scaling it, so the hero runs forward even with the
    // stick at rest, and sideways input is dropped.
    const bool sprint = m_input->OnScreen().GetButton(kSprint);
    switch (character.CameraMode) {
        case CharacterCameraMode::Standard:
            // Hero-relative: x is the turn, z the forward amount; the body follows the camera's heading
            // itself.
            m_Move = sprint ? sky::Vector3::Forward() : sky::Vector3(h, 0.0f, kWalkFraction * v);
            break;
        case CharacterCameraMode::Adventure:
            BuildCameraRelativeMove(sprint);
            break;
        case CharacterCameraMode::Crawller:
            // The crawl reads its own sticks; the last walking vector is kept.
            break;
    }
}

void ThirdPersonUserControl::BuildCameraRelativeMove(bool sprint) {
    // Called even when sprinting, since m_CamForward goes through this call before the next line
    // uses it as the sprint direction.
    m_Move = CameraRelativeMove(m_Cam.Get(), h, v, m_CamForward);
    m_Move = sprint ? m_CamForward : m_Move * kWalkFraction;
}

}  // namespace skyline
