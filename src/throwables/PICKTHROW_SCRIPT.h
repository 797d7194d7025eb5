#pragma once
// Lifting and throwing a parked vehicle, on the hero.
//
// When the hero's trigger touches an object tagged "Pickable", the pick button becomes usable and the jump,
// punch, kick and sprint buttons are locked. OnPickClick plays the lift ("pick"); 2.7 s later (OnthrowClick)
// the world vehicle disappears and the one reusable throw copy is shown kinematic at the carry anchor, whose
// parent it hangs from. busthrow launches the copy along the hero's forward with a force of 1500 and unlocks
// the fight buttons; 1 s later the animator flags drop (Onthrowdoine) and 5 s later the copy is hidden and
// parked at the anchor again (setBuspos).
//
// Only contacts with pickable objects touch the buttons, and not while a lift or a carry is under way; a new
// lift is refused while one runs; a new carry cancels the park still pending from the last throw, so the
// copy never vanishes in the hero's hands. Delayed calls by name: "OnthrowClick", "Pickoff", "Onthrowdoine",
// "setBuspos"; buttons bind "OnPickClick" and "busthrow".

#include "platform/scene/GameObject.h"

namespace sky {
class Animator;
class Button;
class Collider;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class PICKTHROW_SCRIPT : public sky::Behaviour {
    SKY_COMPONENT(PICKTHROW_SCRIPT, sky::Behaviour)

public:
    /// Content fields under the names below; operations "OnPickClick", "busthrow", "OnthrowClick",
    /// "Pickoff", "Onthrowdoine", "setBuspos".
    static void Describe(sky::TypeBuilder<PICKTHROW_SCRIPT>& t);

    static constexpr float kLiftTime = 2.7f;       ///< from the tap on pick to the vehicle in the hands, s
    static constexpr float kPickOffTime = 2.0f;    ///< from the tap on pick to the pick button off, s
    static constexpr float kThrowForce = 1500.0f;  ///< N along the hero's forward, for one step
    static constexpr float kThrowDone = 1.0f;      ///< from the throw to the animator flags down, s
    static constexpr float kParkTime = 5.0f;       ///< from the throw to the copy parked again, s

    void Start() override;
    void OnTriggerEnter(sky::Collider& other) override;
    void OnTriggerExit(sky::Collider& other) override;

    void OnPickClick();
    void busthrow();
    void OnthrowClick();
    void Pickoff();
    void Onthrowdoine();
    void setBuspos();

    /// True from the tap on pick until the vehicle is in the hands.
    bool IsLifting() const { return m_lifting; }
    /// True while the throw copy is held.
    bool IsCarrying() const { return m_carrying; }

    sky::Ref<sky::Animator> Pickanimation;  ///< the hero's animator, taken on the first frame
    sky::Ref<sky::GameObject> Location;     ///< kept for scenes that set it; unused
    sky::Ref<sky::Transform> Loc;           ///< carry anchor; its parent is where the copy hangs
    sky::Ref<sky::Button> Pick_Up;          ///< kept for scenes that set it; unused
    bool ppickupitem = false;               ///< pickup latch
    sky::Ref<sky::GameObject> PickButton;   ///< the pick button
    sky::Ref<sky::GameObject> throwbutton;  ///< the throw button
    sky::Ref<sky::GameObject> Jump;         ///< the hero's jump button
    sky::Ref<sky::GameObject> Punch;        ///< the hero's punch button
    sky::Ref<sky::GameObject> Kick;         ///< the hero's kick button
    sky::Ref<sky::GameObject> fastrun;      ///< the hero's sprint button
    sky::Ref<sky::GameObject> movementLR;   ///< kept for scenes that set it; unused
    sky::Ref<sky::GameObject> bus;          ///< the world vehicle touched last
    sky::Ref<sky::GameObject> bus1;         ///< the throw copy (with a rigid body)

private:
    void SetFightButtons(bool interactable);
    void MoveCopyToAnchor();

    bool m_lifting = false;
    bool m_carrying = false;
};

}  // namespace skyline
