/*
 * Runs a pick, carry and throw cycle with two objects: the touched vehicle (bus) is hidden, and a
 * throw copy (bus1) is carried and thrown in its place. Trigger contacts choose the vehicle and
 * switch the buttons; OnPickClick starts a timed lift, OnthrowClick begins the carry, busthrow
 * releases the copy, and setBuspos later parks it for the next round. m_lifting and m_carrying
 * guard the sequence, so a touch or tap in the middle of it can't restart it.
 */
#include "throwables/PICKTHROW_SCRIPT.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace skyline {

namespace {
const int kPick = sky::Animator::StringToHash("pick");
const int kThrow = sky::Animator::StringToHash("throw");
constexpr const char* kPickableTag = "Pickable";

/// Sets the interactable flag of the button on `object`, if there is one.
void SetInteractable(const sky::Ref<sky::GameObject>& object, bool interactable) {
    if (const sky::GameObject* target = object.Get()) {
        if (sky::Button* button = target->GetComponent<sky::Button>())
            button->SetInteractable(interactable);
    }
}
}  // namespace

void PICKTHROW_SCRIPT::Describe(sky::TypeBuilder<PICKTHROW_SCRIPT>& t) {
    using C = PICKTHROW_SCRIPT;
    t.Field("Pickanimation", &C::Pickanimation);
    t.Field("Location", &C::Location);
    t.Field("Loc", &C::Loc);
    t.Field("Pick_Up", &C::Pick_Up);
    t.Field("ppickupitem", &C::ppickupitem);
    t.Field("PickButton", &C::PickButton);
    t.Field("throwbutton", &C::throwbutton);
    t.Field("Jump", &C::Jump);
    t.Field("Punch", &C::Punch);
    t.Field("Kick", &C::Kick);
    t.Field("fastrun", &C::fastrun);
    t.Field("movementLR", &C::movementLR);
    t.Field("bus", &C::bus);
    t.Field("bus1", &C::bus1);
    t.Operation("OnPickClick", &C::OnPickClick);
    t.Operation("busthrow", &C::busthrow);
    t.Operation("OnthrowClick", &C::OnthrowClick);
    t.Operation("Pickoff", &C::Pickoff);
    t.Operation("Onthrowdoine", &C::Onthrowdoine);
    t.Operation("setBuspos", &C::setBuspos);
}

void PICKTHROW_SCRIPT::Start() {
    // Start overrides what content set for this flag and for the animator, which is always taken
    // from this object.
    ppickupitem = false;
    Pickanimation = GetGameObject().GetComponent<sky::Animator>();
    // Only reports the faulty setup; OnthrowClick and busthrow check the copy and its body again
    // for themselves.
    if (!Loc || !bus1 || !bus1->GetComponent<sky::Rigidbody>())
        sky::Log::Error(
            sky::Concat("PICKTHROW_SCRIPT on '", GetGameObject().Path(),
                        "': needs Loc (the carry anchor) and bus1 (a throw copy with a Rigidbody)"));
}

void PICKTHROW_SCRIPT::OnTriggerEnter(sky::Collider& other) {
    ppickupitem = true;
    sky::GameObject& touched = other.GetGameObject();
    // A touch during a lift or carry must not replace bus, because OnthrowClick hides whatever bus
    // refers to when the lift ends.
    if (!touched.CompareTag(kPickableTag) || m_lifting || m_carrying)
        return;
    bus = &touched;
    ppickupitem = false;
    SetInteractable(PickButton, true);
    SetFightButtons(false);
}

void PICKTHROW_SCRIPT::OnTriggerExit(sky::Collider& other) {
    // Leaving some other trigger, or the vehicle vanishing from under the hands, changes nothing.
    if (!other.GetGameObject().CompareTag(kPickableTag) || m_lifting || m_carrying)
        return;
    SetInteractable(PickButton, false);
    SetFightButtons(true);
}

void PICKTHROW_SCRIPT::OnPickClick() {
    // Without this a second tap would schedule another lift on top of the running one.
    if (m_lifting || m_carrying)
        return;
    if (!bus) {
        sky::Log::Warning(sky::Concat("PICKTHROW_SCRIPT on '", GetGameObject().Path(),
                                      "': pick tapped with no vehicle in reach; nothing to lift"));
        return;
    }
    ppickupitem = true;
    m_lifting = true;
    if (Pickanimation)
        Pickanimation->SetBool(kPick, true);
    // Despite its name, OnthrowClick doesn't throw: it ends the lift and puts the copy in the
    // hands. The throw itself is busthrow.
    Invoke("OnthrowClick", kLiftTime);
    Invoke("Pickoff", kPickOffTime);
}

void PICKTHROW_SCRIPT::Pickoff() {
    SetInteractable(PickButton, false);
}

void PICKTHROW_SCRIPT::OnthrowClick() {
    sky::GameObject* copy = bus1.Get();
    sky::Rigidbody* body = copy ? copy->GetComponent<sky::Rigidbody>() : nullptr;
    // Cleared before the check below, so a lift that fails for want of a copy, body or anchor
    // still lets the player pick again.
    m_lifting = false;
    if (!body || !Loc)
        return;
    // A parking call left over from the previous throw would otherwise hide the copy while it is
    // being carried.
    CancelInvoke("setBuspos");
    if (sky::GameObject* vehicle = bus.Get())
        vehicle->SetActive(false);
    m_carrying = true;
    copy->SetActive(true);
    body->SetUseGravity(false);
    // Kinematic while carried, so physics doesn't move the copy away from the anchor and
    // ExplodeOnImpact ignores its collisions.
    body->SetIsKinematic(true);
    MoveCopyToAnchor();
    SetInteractable(throwbutton, true);
    SetFightButtons(false);
}

void PICKTHROW_SCRIPT::busthrow() {
    sky::GameObject* copy = bus1.Get();
    sky::Rigidbody* body = copy ? copy->GetComponent<sky::Rigidbody>() : nullptr;
    // Throws only what is being carried; a second tap finds m_carrying already false and adds no
    // second force.
    if (!m_carrying || !body)
        return;
    m_carrying = false;
    if (Pickanimation)
        Pickanimation->SetBool(kThrow, true);
    ppickupitem = false;
    // Detached first, so the flying copy no longer follows the hierarchy it was carried in.
    copy->GetTransform().SetParent(nullptr);
    body->SetUseGravity(true);
    // Has to come before AddForce, since a kinematic body doesn't respond to forces. The push
    // follows this object's forward, not the copy's.
    body->SetIsKinematic(false);
    body->AddForce(GetTransform().Forward() * kThrowForce, sky::ForceMode::Force);
    SetInteractable(throwbutton, false);
    SetInteractable(PickButton, false);
    Invoke("Onthrowdoine", kThrowDone);
    SetFightButtons(true);
    Invoke("setBuspos", kParkTime);
}

void PICKTHROW_SCRIPT::Onthrowdoine() {
    if (!Pickanimation)
        return;
    // "pick" has stayed raised since OnPickClick, through the whole carry, so both flags are
    // lowered together here.
    Pickanimation->SetBool(kThrow, false);
    Pickanimation->SetBool(kPick, false);
}

void PICKTHROW_SCRIPT::setBuspos() {
    sky::GameObject* copy = bus1.Get();
    if (!copy || !Loc)
        return;
    // Hiding the copy here lets the next OnthrowClick activate it afresh, which re-arms an
    // ExplodeOnImpact on it.
    copy->SetActive(false);
    MoveCopyToAnchor();
    // Made a sibling of the anchor, so the parked copy moves along with the anchor's parent until
    // the next lift.
    copy->GetTransform().SetParent(Loc->Parent());
}

// Dereferences bus1 and Loc unchecked; both callers test them first.
void PICKTHROW_SCRIPT::MoveCopyToAnchor() {
    sky::Transform& copy = bus1->GetTransform();
    copy.SetPosition(Loc->Position());
    copy.SetRotation(Loc->Rotation());
}

void PICKTHROW_SCRIPT::SetFightButtons(bool interactable) {
    SetInteractable(Jump, interactable);
    SetInteractable(Punch, interactable);
    SetInteractable(Kick, interactable);
    SetInteractable(fastrun, interactable);
}

}  // namespace skyline
