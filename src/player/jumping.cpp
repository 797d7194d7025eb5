/*
 * A named operation raises an animator flag and schedules its own reset, each step doing nothing
 * when the object has no animator.
 */
#include "player/jumping.h"

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

namespace {
const int kJumping = sky::Animator::StringToHash("jumping");
}

void jumping::Describe(sky::TypeBuilder<jumping>& t) {
    t.Operation("Jumping", &jumping::Jumping);
    t.Operation("NotJump", &jumping::NotJump);
}

void jumping::Start() {
    Jumpanimation = GetGameObject().GetComponent<sky::Animator>();
}

void jumping::Jumping() {
    if (sky::Animator* animator = Jumpanimation.Get())
        animator->SetBool(kJumping, true);
    // Scheduled by name, so this string has to match the "NotJump" operation in Describe.
    Invoke("NotJump", kPulse);
}

void jumping::NotJump() {
    if (sky::Animator* animator = Jumpanimation.Get())
        animator->SetBool(kJumping, false);
}

}  // namespace skyline
