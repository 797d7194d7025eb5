#pragma once
// The bones of the humanoid skeleton that clips key and gameplay looks up (hands for hit boxes, the web).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Quaternion.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

/// Number of humanoid bones; HumanBone values index arrays of this size.
inline constexpr size_t kHumanBoneCount = static_cast<size_t>(HumanBone::RightFoot) + 1;

template <>
struct EnumNames<HumanBone> {
    static constexpr std::pair<HumanBone, const char*> kValues[] = {
        {HumanBone::Hips, "Hips"},
        {HumanBone::Spine, "Spine"},
        {HumanBone::Chest, "Chest"},
        {HumanBone::Neck, "Neck"},
        {HumanBone::Head, "Head"},
        {HumanBone::LeftShoulder, "LeftShoulder"},
        {HumanBone::LeftUpperArm, "LeftUpperArm"},
        {HumanBone::LeftLowerArm, "LeftLowerArm"},
        {HumanBone::LeftHand, "LeftHand"},
        {HumanBone::RightShoulder, "RightShoulder"},
        {HumanBone::RightUpperArm, "RightUpperArm"},
        {HumanBone::RightLowerArm, "RightLowerArm"},
        {HumanBone::RightHand, "RightHand"},
        {HumanBone::LeftUpperLeg, "LeftUpperLeg"},
        {HumanBone::LeftLowerLeg, "LeftLowerLeg"},
        {HumanBone::LeftFoot, "LeftFoot"},
        {HumanBone::RightUpperLeg, "RightUpperLeg"},
        {HumanBone::RightLowerLeg, "RightLowerLeg"},
        {HumanBone::RightFoot, "RightFoot"},
    };
};

/// The bone's name, which is also the name of its scene object.
inline const char* HumanBoneName(HumanBone bone) {
    return EnumNames<HumanBone>::kValues[static_cast<size_t>(bone)].second;
}

/// The bone of a name, if there is one.
inline std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (const auto& [bone, boneName] : EnumNames<HumanBone>::kValues) {
        if (name == boneName)
            return bone;
    }
    return std::nullopt;
}

/// One local rotation per bone.
using BoneRotations = std::array<Quaternion, kHumanBoneCount>;

}  // namespace sky
