#include "player/MyThirdPersonUserControl.h"

#include "combat/MeleeWeaponHandler.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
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
    if (sky::GameObject* camera = GetWorld().FindWithTag("MainCamera")) {
        m_Cam = &camera->GetTransform();
    } else {
        sky::Log::Warning(
            "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
            "camera-relative controls.");
    }
    m_Character = GetGameObject().GetComponent<MyThirdPersonCharacter>();
    m_MeleeWeaponHandler = GetGameObject().GetComponent<MeleeWeaponHandler>();
}

void MyThirdPersonUserControl::Update() {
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
    if (const sky::Transform* camera = m_Cam.Get()) {
        const sky::Vector3 forward = camera->Forward();
        m_CamForward = sky::Vector3(forward.x, 0.0f, forward.z).Normalized();
        m_Move = m_CamForward * v + camera->Right() * h;
    } else {
        m_Move = sky::Vector3::Forward() * v + sky::Vector3::Right() * h;
    }
    m_Move = controls.GetButton(kSprint) ? m_CamForward * kMoveFraction : m_Move * kMoveFraction;
    character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}

}  // namespace skyline
