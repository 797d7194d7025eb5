#pragma once
// A first-person walker: the plain "Horizontal" / "Vertical" axes walk a character controller relative to
// its heading, "Mouse X" turns it and "Mouse Y" tilts its camera, held within 60 degrees of level. The
// pointer is locked and hidden from the first frame. Mouse deltas are applied as they come (per frame, not
// scaled by time).

#include "platform/scene/Component.h"

namespace sky {
class Camera;
class CharacterController;
class InputSystem;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class SimplePlayerMovement : public sky::Behaviour {
    SKY_COMPONENT(SimplePlayerMovement, sky::Behaviour)

public:
    /// Content fields "character", "moveSpeed", "characterCamera", "camSpeed".
    static void Describe(sky::TypeBuilder<SimplePlayerMovement>& t);

    static constexpr float kPitchLimit = 60.0f;  ///< the camera tilts at most this far from level, degrees

    void Start() override;
    void Update() override;

    sky::Ref<sky::CharacterController> character;  ///< the walking capsule
    float moveSpeed = 4.0f;                        ///< m/s
    sky::Ref<sky::Camera> characterCamera;         ///< its local pitch follows the mouse
    float camSpeed = 40.0f;                        ///< degrees per unit of mouse axis

private:
    sky::InputSystem* m_input = nullptr;
};

}  // namespace skyline
