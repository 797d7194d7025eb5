#pragma once
// A clip: a length, whether it loops, rotation keys per bone and a root-motion track (position and rotation
// of the character's root relative to where the clip started). Read from content files (docs/animation.md)
// and shared through a cache; sampling never allocates.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Pose.h"

namespace sky {

enum class KeyInterpolation {
    Linear,  ///< straight between neighbouring keys (spherical for rotations)
    Smooth,  ///< a Catmull-Rom curve through the keys
};

template <>
struct EnumNames<KeyInterpolation> {
    static constexpr std::pair<KeyInterpolation, const char*> kValues[] = {
        {KeyInterpolation::Linear, "Linear"}, {KeyInterpolation::Smooth, "Smooth"}};
};

class AnimationClip {
public:
    /// What a file of this kind is called in error messages.
    static constexpr const char* kAssetKind = "animation clip";

    struct RotationTrack {
        KeyInterpolation interpolation = KeyInterpolation::Linear;
        std::vector<float> times;  ///< seconds, increasing
        std::vector<Quaternion> values;

        /// True when the track has no keys.
        bool IsEmpty() const { return times.empty(); }
        /// The rotation at `time` seconds; the first and last keys hold beyond the keyed range.
        Quaternion Sample(float time) const;
    };
    struct PositionTrack {
        KeyInterpolation interpolation = KeyInterpolation::Linear;
        std::vector<float> times;
        std::vector<Vector3> values;

        /// True when the track has no keys.
        bool IsEmpty() const { return times.empty(); }
        /// The position at `time` seconds; the first and last keys hold beyond the keyed range.
        Vector3 Sample(float time) const;
    };

    /// The clip file at `path` (relative to the asset root), cached by path; null with errors on requester.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path, ReadContext& requester);
    /// The path an asset of this kind was loaded from, or "" for one built otherwise.
    static std::string PathOf(const AnimationClip* asset);
    /// Builds a clip from a file's JSON; null with errors on ctx when something is wrong.
    static std::shared_ptr<const AnimationClip> Parse(const nlohmann::json& json, ReadContext& ctx);

    /// Seconds of one play.
    float Length() const { return m_length; }
    /// Whether states playing it repeat it by default.
    bool IsLooping() const { return m_loop; }
    /// Whether the clip moves the character (a root position or rotation track).
    bool HasRootMotion() const { return !m_rootPosition.IsEmpty() || !m_rootRotation.IsEmpty(); }
    /// The keys of one bone (empty when the clip does not key it).
    const RotationTrack& Track(HumanBone bone) const { return m_bones[static_cast<size_t>(bone)]; }

    /// Adds the pose at `time` seconds (0..Length) with `weight`; unkeyed bones contribute their rest
    /// rotation.
    void SamplePose(float time, float weight, const BoneRotations& rest, PoseAccumulator& pose) const;
    /// The root's pose at `time` seconds (0..Length) relative to the start of the clip.
    RootMotion RootAt(float time) const;
    /// Root motion from `from` to `to` seconds of unwrapped play time (a looping clip may pass its end any
    /// number of times; a clip that does not loop is clamped to 0..Length).
    RootMotion RootMotionBetween(float from, float to, bool loop) const;

private:
    bool ReadBoneTrack(const nlohmann::json& json, ReadContext& ctx, KeyInterpolation defaultInterpolation);
    bool ReadRootMotion(const nlohmann::json& json, ReadContext& ctx, KeyInterpolation defaultInterpolation);
    RootMotion SegmentMotion(float from, float to) const;

    float m_length = 0.0f;
    bool m_loop = false;
    std::array<RotationTrack, kHumanBoneCount> m_bones;
    PositionTrack m_rootPosition;
    RotationTrack m_rootRotation;
};

}  // namespace sky
