#pragma once
// A humanoid skeleton: each bone's parent and rest pose (offset and rotation relative to its parent, and the
// length along which a mannequin draws it), read from a content file such as
// content/animation/humanoid.skeleton.json. An animator finds its bones as descendants of its object named
// after the bones; BuildObjects creates the ones a scene or template does not list.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/HumanBone.h"
#include "platform/scene/Object.h"

namespace sky {

class Transform;
class World;

class Skeleton {
public:
    /// What a file of this kind is called in error messages.
    static constexpr const char* kAssetKind = "skeleton";
    /// The mannequin every character uses unless it names another skeleton.
    static constexpr const char* kHumanoidPath = "content/animation/humanoid.skeleton.json";

    struct Bone {
        HumanBone bone = HumanBone::Hips;
        std::optional<HumanBone>
            parent;                ///< none for the root bone (Hips), which hangs from the animator's object
        Vector3 localPosition;     ///< metres, relative to the parent bone (or the object)
        Quaternion localRotation;  ///< rest rotation relative to the parent
        Vector3 axis = Vector3::Up();  ///< local direction the bone points in (unit)
        float length = 0.1f;           ///< metres along the axis, for drawing the mannequin
    };

    /// The skeleton file at `path` (relative to the asset root), cached by path; null with errors on
    /// requester.
    static std::shared_ptr<const Skeleton> Load(const std::string& path, ReadContext& requester);
    /// The path an asset of this kind was loaded from, or "" for one built otherwise.
    static std::string PathOf(const Skeleton* asset);
    /// Builds a skeleton from a file's JSON; null with errors on ctx when something is wrong.
    static std::shared_ptr<const Skeleton> Parse(const nlohmann::json& json, ReadContext& ctx);

    /// Every humanoid bone once, parents before children.
    const std::vector<Bone>& Bones() const { return m_bones; }
    /// The rest pose of one bone.
    const Bone& Get(HumanBone bone) const { return m_bones[m_order[static_cast<size_t>(bone)]]; }

    /// Creates, under `root`, the bone objects that are not there yet, in the rest pose.
    void BuildObjects(World& world, Transform& root) const;

    /// Fills `bones` with the first descendant of `root` (depth first) named after each bone; unmatched are
    /// null.
    static void FindBoneTransforms(Transform& root, std::array<Ref<Transform>, kHumanBoneCount>& bones);

private:
    bool ReadBone(const nlohmann::json& json, ReadContext& ctx, std::array<bool, kHumanBoneCount>& seen);

    std::vector<Bone> m_bones;
    std::array<size_t, kHumanBoneCount> m_order{};  ///< index into m_bones of each HumanBone
};

}  // namespace sky
