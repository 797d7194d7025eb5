/*
 * Moves a character controller from the keyboard axes and aims its camera with the mouse. Each
 * frame the walk uses the heading left by the previous frame, then the mouse turns the body, and
 * last the camera takes the pitch alone. Without a controller nothing happens; without a camera
 * walking and turning still work.
 */
#include "player/SimplePlayerMovement.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
constexpr sky::InputId kHorizontal = sky::InputId::Of("Horizontal");
constexpr sky::InputId kVertical = sky::InputId::Of("Vertical");
constexpr sky::InputId kMouseX = sky::InputId::Of("Mouse X");
constexpr sky::InputId kMouseY = sky::InputId::Of("Mouse Y");
}  // namespace

void SimplePlayerMovement::Describe(sky::TypeBuilder<SimplePlayerMovement>& t) {
    t.Field("character", &SimplePlayerMovement::character);
    t.Field("moveSpeed", &SimplePlayerMovement::moveSpeed);
    t.Field("characterCamera", &SimplePlayerMovement::characterCamera);
    t.Field("camSpeed", &SimplePlayerMovement::camSpeed);
}

void SimplePlayerMovement::Start() {
    m_input = &GetWorld().System<sky::InputSystem>();
    m_input->SetCursorLocked(true);
    m_input->SetCursorVisible(false);
}

void SimplePlayerMovement::Update() {
    sky::CharacterController* controller = character.Get();
    if (!controller)
        return;
    sky::Transform& body = controller->GetTransform();
    sky::Vector3 direction =
        body.Rotation() * sky::Vector3(m_input->GetAxis(kHorizontal), 0.0f, m_input->GetAxis(kVertical));
    // Only longer vectors are cut: a diagonal (1, 0, 1) shrinks to length 1, while a half-pressed
    // axis keeps its slower speed.
    if (direction.SqrMagnitude() > 1.0f)
        direction = direction.Normalized();
    controller->SimpleMove(direction * moveSpeed);
    body.Rotate(sky::Vector3::Up(), m_input->GetAxis(kMouseX) * camSpeed, sky::Space::Self);

    sky::Camera* camera = characterCamera.Get();
    if (!camera)
        return;
    sky::Transform& view = camera->GetTransform();
    float pitch = view.LocalEulerAngles().x + m_input->GetAxis(kMouseY) * camSpeed;
    // Angles past 180 stand for negative pitch, so each half has its own limit: 70 becomes 60, and
    // 290 (-70) becomes 300 (-60).
    if (pitch < 180.0f) {
        pitch = std::min(pitch, kPitchLimit);
    } else if (pitch > 180.0f) {
        pitch = std::max(pitch, 360.0f - kPitchLimit);
    }
    // Yaw stays zero here because the body carries the heading.
    view.SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

}  // namespace skyline
