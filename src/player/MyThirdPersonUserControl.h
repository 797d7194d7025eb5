#pragma once
// The second hero rig's input: the on-screen controls only (whatever the input control mode), handed to
// MyThirdPersonCharacter as one Move per physics step. Every frame a press of "Jump" raises the jump latch;
// every physics step the stick becomes a camera-relative move vector at half length ("Sprint" turns it into
// half speed straight along the camera's ground heading), "Crouch" is held or not, and the latch is handed
// over and cleared.

#include "platform/core/Vector3.h"
#include "platform/scene/GameObject.h"

namespace sky {
class InputSystem;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MeleeWeaponHandler;
class MyThirdPersonCharacter;

class MyThirdPersonUserControl : public sky::Behaviour {
    SKY_COMPONENT(MyThirdPersonUserControl, sky::Behaviour)

public:
    /// Content field "m_Jump" (the latch, for the dump).
    static void Describe(sky::TypeBuilder<MyThirdPersonUserControl>& t);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    sky::Ref<MyThirdPersonCharacter> m_Character;     ///< the body on this object
    sky::Ref<MeleeWeaponHandler> m_MeleeWeaponHandler;  ///< the hammer on this object (kept, not called)
    sky::Ref<sky::Transform> m_Cam;                   ///< the main camera; empty when the scene has none
    sky::Vector3 m_CamForward;                        ///< the camera's forward flattened onto the ground
    sky::Vector3 m_Move;                              ///< the move vector of the last physics step
    bool m_Jump = false;                              ///< the jump latch

private:
    sky::InputSystem* m_input = nullptr;
};

}  // namespace skyline
