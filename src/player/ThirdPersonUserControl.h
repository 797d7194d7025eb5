#pragma once
// The hero's input: turns the controls into one Move call per physics step on the hero body.
//
// It is the only reader of the hero's controls; the body gets everything from it. Every frame it samples the
// jump button into a latch (raised in a frame, handed to Move and cleared by the next physics step) and writes
// the roll button's press into the body's Roll flag. Every physics step it reads the stick (on-screen in touch
// mode, plain axes in simple mode), the sprint button, the crouch key and the crawl stick, builds the move
// vector for the body's mode (camera-relative in Adventure, hero-relative in Standard, unchanged while
// crawling) and hands it all to the body. The fight buttons ("Punch", "Kick", "Jump" held, "WebThrow"
// pressed) go to the fight component every frame, before its own update.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace sky {
class InputSystem;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class PlayerFightController;
class ThirdPersonCharacter;

class ThirdPersonUserControl : public sky::Behaviour {
    SKY_COMPONENT(ThirdPersonUserControl, sky::Behaviour)

public:
    /// Content fields: "m_Jump", "jumped", "h", "v" (state, for the dump).
    static void Describe(sky::TypeBuilder<ThirdPersonUserControl>& t);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    sky::Ref<ThirdPersonCharacter> m_Character;  ///< the hero body on this object
    sky::Ref<PlayerFightController> m_Fight;     ///< the hero's fight component on this object, if any
    sky::Ref<sky::Transform> m_Cam;  ///< the main camera's transform; empty when the scene has none
    sky::Vector3
        m_CamForward;  ///< the camera's forward flattened onto the ground, from the last step with a camera
    sky::Vector3 m_Move;  ///< the move vector of the last physics step
    bool m_Jump = false;  ///< the jump latch
    bool jumped = false;  ///< kept for scenes that set it; unused
    float h = 0.0f;       ///< last horizontal stick value, −1..1
    float v = 0.0f;       ///< last vertical stick value, −1..1

private:
    /// Hands "Punch", "Kick", "Jump" (held) and "WebThrow" (pressed) to the fight component.
    void HandOverFightButtons();
    void SampleJump(const ThirdPersonCharacter& character);
    void ReadStick();
    void BuildMove(const ThirdPersonCharacter& character);
    void BuildCameraRelativeMove(bool sprint);

    sky::InputSystem* m_input = nullptr;
};

}  // namespace skyline
