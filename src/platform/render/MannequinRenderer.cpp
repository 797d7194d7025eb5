#include "platform/render/MannequinRenderer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

/// Depth-first search of the descendants for a transform of that name.
Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name)
            return child;
        if (Transform* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

using Bone = MannequinRenderer::Bone;
using Part = MannequinRenderer::Part;

/// One limb: a cylinder between two bones with balls at both ends, radius in metres at thickness 1.
struct Limb {
    Bone from;
    Bone to;
    float radius;
    Part part;
};

constexpr Limb kLimbs[] = {
    {Bone::Hips, Bone::Spine, 0.13f, Part::Torso},
    {Bone::Spine, Bone::Chest, 0.14f, Part::Torso},
    {Bone::Chest, Bone::Neck, 0.12f, Part::Torso},
    {Bone::LeftUpperArm, Bone::RightUpperArm, 0.07f, Part::Panels},  // shoulders
    {Bone::LeftUpperLeg, Bone::RightUpperLeg, 0.09f, Part::Panels},  // pelvis
    {Bone::Neck, Bone::Head, 0.05f, Part::Head},
    {Bone::LeftUpperArm, Bone::LeftLowerArm, 0.055f, Part::Arms},
    {Bone::LeftLowerArm, Bone::LeftHand, 0.045f, Part::Hands},
    {Bone::RightUpperArm, Bone::RightLowerArm, 0.055f, Part::Arms},
    {Bone::RightLowerArm, Bone::RightHand, 0.045f, Part::Hands},
    {Bone::LeftUpperLeg, Bone::LeftLowerLeg, 0.075f, Part::Legs},
    {Bone::LeftLowerLeg, Bone::LeftFoot, 0.06f, Part::Feet},
    {Bone::RightUpperLeg, Bone::RightLowerLeg, 0.075f, Part::Legs},
    {Bone::RightLowerLeg, Bone::RightFoot, 0.06f, Part::Feet},
};

/// The ball drawn at a bone: the thickest part that meets there (radius 0: none).
struct Joint {
    float radius = 0.0f;
    Part part = Part::Torso;
};

constexpr float kHeadRadius = 0.12f;  ///< metres at thickness 1
constexpr float kHeadLift = 0.1f;     ///< the head ball's centre above the head bone, metres
constexpr float kHandRadius = 0.055f;
constexpr float kFootLength = 0.18f;  ///< from the ankle forward along the character
constexpr float kFootRadius = 0.05f;
constexpr float kHoodRadius = 0.135f;  ///< a little larger than the head, so the face shows in front of it
constexpr float kHoodBack = 0.035f;    ///< the hood's centre behind the head's
constexpr float kHoodLift = 0.015f;
constexpr float kEmblemRadius = 0.07f;  ///< the chest badge: a disc on the front of the chest
constexpr float kEmblemDepth = 0.02f;
constexpr float kEmblemHeight = 0.12f;  ///< above the chest bone
constexpr float kEmblemFront = 0.125f;  ///< in front of the chest bone
/// How far the drawn body reaches past its bones at thickness 1: the foot past the ankle, the longest reach.
constexpr float kReachPastBones = kFootLength + kFootRadius;

}  // namespace

void MannequinRenderer::Describe(TypeBuilder<MannequinRenderer>& t) {
    t.Field("materials", &MannequinRenderer::m_materials);
    t.Field("thickness", &MannequinRenderer::m_thickness);
    t.Field("castShadows", &MannequinRenderer::m_castShadows);
    t.Operation("RefreshBones", &MannequinRenderer::RefreshBones);
}

void MannequinRenderer::RefreshBones() {
    for (size_t i = 0; i < m_bones.size(); ++i)
        m_bones[i] = FindDescendant(GetTransform(), HumanBoneName(static_cast<HumanBone>(i)));
}

Transform* MannequinRenderer::BoneTransform(Bone bone) const {
    return m_bones[static_cast<size_t>(bone)].Get();
}

const Material* MannequinRenderer::PartMaterial(Part part) const {
    if (m_materials.empty())
        return nullptr;
    // The finer parts wear what the part they belong to wears when the list stops short of them.
    while (static_cast<size_t>(part) >= m_materials.size() && part > Part::Legs) {
        switch (part) {
            case Part::Hands: part = Part::Arms; break;
            case Part::Feet: part = Part::Legs; break;
            default: part = Part::Torso; break;
        }
    }
    const size_t index = std::min(static_cast<size_t>(part), m_materials.size() - 1);
    return m_materials[index].get();
}

bool MannequinRenderer::Wears(Part part) const {
    return static_cast<size_t>(part) < m_materials.size();
}

void MannequinRenderer::AppendTo(DrawList& list) const {
    if (m_opacity <= 0.0f)
        return;
    const Color tint{1.0f, 1.0f, 1.0f, std::min(m_opacity, 1.0f)};
    const auto add = [&](PrimitiveMesh mesh, Part part, const Matrix4x4& model) {
        list.AddInstance(mesh, PartMaterial(part), tint, model, m_castShadows, true);
    };
    // One ball per joint, as big as the thickest part meeting there: a smaller ball at the same centre
    // would lie wholly inside it and only cost vertices.
    std::array<Joint, kHumanBoneCount> joints{};
    const auto grow = [&joints](Bone bone, float radius, Part part) {
        Joint& joint = joints[static_cast<size_t>(bone)];
        if (radius > joint.radius)
            joint = {radius, part};
    };
    for (const Limb& limb : kLimbs) {
        const Transform* from = BoneTransform(limb.from);
        const Transform* to = BoneTransform(limb.to);
        if (!from || !to)
            continue;
        const float radius = limb.radius * m_thickness;
        add(PrimitiveMesh::Cylinder, limb.part,
            DrawList::CylinderBetween(from->Position(), to->Position(), radius));
        grow(limb.from, radius, limb.part);
        grow(limb.to, radius, limb.part);
    }
    for (const Bone hand : {Bone::LeftHand, Bone::RightHand}) {
        if (BoneTransform(hand))
            grow(hand, kHandRadius * m_thickness, Part::Hands);
    }
    for (size_t bone = 0; bone < joints.size(); ++bone) {
        if (joints[bone].radius > 0.0f) {
            add(PrimitiveMesh::Sphere, joints[bone].part,
                DrawList::SphereAt(m_bones[bone]->Position(), joints[bone].radius));
        }
    }
    if (const Transform* head = BoneTransform(Bone::Head)) {
        add(PrimitiveMesh::Sphere, Part::Head,
            DrawList::SphereAt(head->Position() + head->Up() * (kHeadLift * m_thickness),
                               kHeadRadius * m_thickness));
    }
    AppendCostume(list);
    const Vector3 forward = GetTransform().Forward();
    for (const Bone foot : {Bone::LeftFoot, Bone::RightFoot}) {
        if (const Transform* t = BoneTransform(foot)) {
            add(PrimitiveMesh::Cylinder, Part::Feet,
                DrawList::CylinderBetween(t->Position(), t->Position() + forward * kFootLength,
                                          kFootRadius * m_thickness));
        }
    }
}

void MannequinRenderer::AppendCostume(DrawList& list) const {
    const Transform* head = BoneTransform(Bone::Head);
    if (head && Wears(Part::Hood)) {
        const Vector3 centre = head->Position() + head->Up() * ((kHeadLift + kHoodLift) * m_thickness) -
                               head->Forward() * (kHoodBack * m_thickness);
        list.AddInstance(PrimitiveMesh::Sphere, PartMaterial(Part::Hood), Color::White(),
                         DrawList::SphereAt(centre, kHoodRadius * m_thickness), m_castShadows, true);
    }
    const Transform* chest = BoneTransform(Bone::Chest);
    if (chest && Wears(Part::Emblem)) {
        const Vector3 front = chest->Position() + chest->Up() * (kEmblemHeight * m_thickness) +
                              chest->Forward() * (kEmblemFront * m_thickness);
        list.AddInstance(PrimitiveMesh::Cylinder, PartMaterial(Part::Emblem), Color::White(),
                         DrawList::CylinderBetween(front, front + chest->Forward() * (kEmblemDepth * m_thickness),
                                                   kEmblemRadius * m_thickness),
                         m_castShadows, true);
        // A smaller disc of the panel colour proud of the badge: a ring with a heart.
        const Vector3 heart = front + chest->Forward() * (kEmblemDepth * m_thickness);
        list.AddInstance(PrimitiveMesh::Cylinder, PartMaterial(Part::Panels), Color::White(),
                         DrawList::CylinderBetween(heart, heart + chest->Forward() * (0.006f * m_thickness),
                                                   0.5f * kEmblemRadius * m_thickness),
                         false, true);
    }
}

Bounds MannequinRenderer::WorldBounds() const {
    Bounds bounds{GetTransform().Position(), Vector3::Zero()};
    for (const Ref<Transform>& bone : m_bones) {
        if (const Transform* transform = bone.Get())
            bounds = bounds.Encapsulating(transform->Position());
    }
    return bounds.Expanded(kReachPastBones * std::max(m_thickness, 1.0f));
}

void MannequinRenderer::OnEnable() {
    RefreshBones();
    GetWorld().System<RenderSystem>().Track(*this);
}

void MannequinRenderer::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
}

}  // namespace sky
