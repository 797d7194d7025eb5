#pragma once
// Hangs its object on a bone of the character above it: on the first frame the object is re-parented to the
// bone that the nearest Animator among its parents finds (its own object's bones), at the given local offset.
// From then on the object moves with every pose the animator writes: a hit box on a fist swings with the
// punch, a muzzle on a hand follows the throw.
//
// Content fields: "bone" (a HumanBone name, required), "position" (metres in the bone's space, [0, 0, 0]),
// "rotation" (Euler degrees in the bone's space, [0, 0, 0]). A character without that bone logs an error
// and leaves the object where it is.

#include "platform/animation/HumanBone.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

class BoneAttachment : public Behaviour {
    SKY_COMPONENT(BoneAttachment, Behaviour)

public:
    static void Describe(TypeBuilder<BoneAttachment>& t);

    void Start() override;

    /// True once the object hangs on its bone.
    bool IsAttached() const { return m_attached; }

    HumanBone bone = HumanBone::RightHand;  ///< the bone to follow
    Vector3 position;                       ///< offset in the bone's space, metres
    Quaternion rotation;                    ///< turn in the bone's space

private:
    bool m_attached = false;
};

}  // namespace sky
