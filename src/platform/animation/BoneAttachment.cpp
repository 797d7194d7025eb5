/*
 * Moves an object under a bone of the character above it when Start runs. The object's parent
 * leads to an Animator, the Animator to the bone's transform, and the bone becomes the new parent
 * with the configured local offset.
 */
#include "platform/animation/BoneAttachment.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

namespace {
const char* BoneName(HumanBone bone) {
    for (const auto& [value, name] : EnumNames<HumanBone>::kValues) {
        if (value == bone)
            return name;
    }
    return "?";
}
}  // namespace

void BoneAttachment::Describe(TypeBuilder<BoneAttachment>& t) {
    t.Field("bone", &BoneAttachment::bone);
    t.Field("position", &BoneAttachment::position);
    t.Field("rotation", &BoneAttachment::rotation);
}

void BoneAttachment::Start() {
    Transform& self = GetTransform();
    Transform* parent = self.Parent();
    // The search starts at the parent, so an Animator on this object itself is not considered.
    Animator* animator = parent ? parent->GetGameObject().GetComponentInParent<Animator>() : nullptr;
    Transform* target = animator ? animator->GetBoneTransform(bone) : nullptr;
    if (!target) {
        Log::Error(Concat("BoneAttachment on '", GetGameObject().Path(), "': no ",
                          animator ? "bone " : "Animator above it to find bone ", BoneName(bone),
                          animator ? " on its character" : "", "; the object stays where it is"));
        return;
    }
    // The offset is relative to the bone, so it is written after the bone has become the parent.
    self.SetParent(target, false);
    self.SetLocalPosition(position);
    self.SetLocalRotation(rotation);
    m_attached = true;
}

}  // namespace sky
