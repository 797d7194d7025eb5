#pragma once
// Draws a character as a jointed mannequin: a cylinder along each bone of its skeleton with a ball at each
// joint, and a ball for the head, so its animation is visible without a skinned model. Bones are the
// object's descendants named after the humanoid bones (Hips, Spine, Chest, Neck, Head, LeftUpperArm,
// LeftLowerArm, LeftHand, the same for Right, LeftUpperLeg, LeftLowerLeg, LeftFoot and the same for Right);
// they are found once when the renderer is enabled (RefreshBones finds them again). Missing bones leave out
// the parts that need them.
//
// Colours come from `materials`, one per Part: torso 0, head (the face) 1, arms 2, legs 3, hands and forearms
// (gloves) 4, shins and feet (boots) 5, the shoulder and hip panels 6, a hood 7 and a chest emblem 8. Hands,
// feet and panels wear the arms', legs' and torso's material when the list stops short of them; the hood
// and the emblem are drawn only when the list names them. A list shorter than four repeats its last element,
// so one material dresses the whole body.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/animation/HumanBone.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace sky {

class DrawList;
template <typename T>
class TypeBuilder;

class MannequinRenderer : public Behaviour {
    SKY_COMPONENT(MannequinRenderer, Behaviour)

public:
    /// The humanoid bones a mannequin looks for (the skeleton's own names).
    using Bone = HumanBone;
    /// The body parts that can wear different materials (an index into `materials`).
    enum class Part { Torso = 0, Head = 1, Arms = 2, Legs = 3, Hands = 4, Feet = 5, Panels = 6, Hood = 7, Emblem = 8 };

    static void Describe(TypeBuilder<MannequinRenderer>& t);

    /// Looks the bones up again among the descendants (after the skeleton changed).
    void RefreshBones();
    /// The bone's transform, or null when the skeleton has no such bone.
    Transform* BoneTransform(Bone bone) const;
    /// The material a part wears (null: default white).
    const Material* PartMaterial(Part part) const;
    /// Whether the materials list names this part itself.
    bool Wears(Part part) const;

    /// The character's materials; element 0 dresses the torso and, in a one-element list, everything.
    std::vector<std::shared_ptr<Material>>& Materials() { return m_materials; }
    /// Scales the thickness of every limb (1 = an adult's proportions).
    float Thickness() const { return m_thickness; }
    void SetThickness(float thickness) { m_thickness = std::max(thickness, 0.1f); }
    bool CastShadows() const { return m_castShadows; }
    /// 1 draws the character solid; below 1 he is drawn see-through (a camera close to him fades him out),
    /// at 0 not at all. Not a content field: whoever fades him sets it every frame.
    float Opacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }

    /// Adds the limbs, joints and head of the current pose to the frame's batches.
    void AppendTo(DrawList& list) const;
    /// The world box around the current pose (every bone, grown by the thickest part around a bone).
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The hood and the chest emblem, when the materials name them.
    void AppendCostume(DrawList& list) const;

    std::vector<std::shared_ptr<Material>> m_materials;
    float m_thickness = 1.0f;
    bool m_castShadows = true;
    float m_opacity = 1.0f;
    std::array<Ref<Transform>, kHumanBoneCount> m_bones;
};

}  // namespace sky
