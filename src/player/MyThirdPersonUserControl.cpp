/*
 * Turns the on-screen controls into movement requests for the body on the same object. Update
 * latches jump presses once per frame; FixedUpdate reads the axes and held buttons afresh and
 * passes them on together with the latch. Both rely on the input system that Start looks up.
 */
#include "player/MyThirdPersonUserControl.h"

#include "combat/MeleeWeaponHandler.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "player/CameraRelativeMove.h"
#include "player/MyThirdPersonCharacter.h"

namespace skyline {

namespace {
constexpr sky::InputId kJump = sky::InputId::Of("Jump");
constexpr sky::InputId kSprint = sky::InputId::Of("Sprint");
constexpr sky::InputId kCrouch = sky::InputId::Of("Crouch");
constexpr sky::InputId kHorizontal = sky::InputId::Of("Horizontal");
constexpr sky::InputId kVertical = sky::InputId::Of("Vertical");
constexpr float kMoveFraction = 0.5f;  ///< the longest move vector handed to the body
}  // namespace

void MyThirdPersonUserControl::Describe(sky::TypeBuilder<MyThirdPersonUserControl>& t) {
    t.Field("m_Jump", &MyThirdPersonUserControl::m_Jump);
}

void MyThirdPersonUserControl::Start() {
    m_input = &GetWorld().System<sky::InputSystem>();
    m_Cam = FindMainCamera(GetWorld());
    m_Character = GetGameObject().GetComponent<MyThirdPersonCharacter>();
    m_MeleeWeaponHandler = GetGameObject().GetComponent<MeleeWeaponHandler>();
}

void MyThirdPersonUserControl::Update() {
    // A press lasts one frame, which may hold no physics step, so it is kept until FixedUpdate
    // takes it; a later frame cannot overwrite it with false.
    if (!m_Jump)
        m_Jump = m_input->OnScreen().GetButtonDown(kJump);
}

void MyThirdPersonUserControl::FixedUpdate() {
    MyThirdPersonCharacter* character = m_Character.Get();
    if (!character)
        return;
    const sky::OnScreenControls& controls = m_input->OnScreen();
    const float h = controls.GetAxis(kHorizontal);
    const float v = controls.GetAxis(kVertical);
    const bool crouch = controls.GetButton(kCrouch);
    m_Move = CameraRelativeMove(m_Cam.Get(), h, v, m_CamForward);
    // Sprint ignores the stick: with m_CamForward at (0, 0, 1) the body gets (0, 0, 0.5).
    m_Move = controls.GetButton(kSprint) ? m_CamForward * kMoveFraction : m_Move * kMoveFraction;
    character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}

}  // namespace skyline
