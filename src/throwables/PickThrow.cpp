/*
 * Start caches this object's animator, and a trigger contact with a matching tag then raises one
 * bool on it.
 */
#include "throwables/PickThrow.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

namespace {
// Hashed once at load, so a contact passes an int instead of the name.
const int kPick = sky::Animator::StringToHash("pick");
}

void PickThrow::Describe(sky::TypeBuilder<PickThrow>& t) {
    t.Field("speed", &PickThrow::speed);
    t.Field("Pickitems", &PickThrow::Pickitems);
}

void PickThrow::Start() {
    Pickanimation = GetGameObject().GetComponent<sky::Animator>();
}

void PickThrow::OnTriggerEnter(sky::Collider& other) {
    if (!other.GetGameObject().CompareTag("[Pickable]"))
        return;
    // Null if this object has no animator; the contact is then ignored.
    if (sky::Animator* animator = Pickanimation.Get())
        animator->SetBool(kPick, true);
}

}  // namespace skyline
