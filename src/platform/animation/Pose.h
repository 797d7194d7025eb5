#pragma once
// Blending bone rotations and root motion: weighted sums of rotations, all turned into the same hemisphere as
// a reference so that q and −q (the same rotation) do not cancel, then renormalised.

#include <algorithm>

#include "platform/animation/HumanBone.h"

namespace sky {

/// Movement of the character's root over one update, in the root's own frame at the start of the update.
struct RootMotion {
    Vector3 position;     ///< metres
    Quaternion rotation;  ///< turn over the update

    /// This motion followed by `next` (next is expressed in the frame this motion ends in).
    RootMotion Then(const RootMotion& next) const {
        return {position + rotation * next.position, rotation * next.rotation};
    }
};

/// Adds `q` × `weight` to `sum`, on the side of `reference`.
inline void AccumulateRotation(Quaternion& sum, const Quaternion& q, float weight,
                               const Quaternion& reference) {
    const float w = Quaternion::Dot(q, reference) < 0.0f ? -weight : weight;
    sum = {sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w};
}

/// A weighted blend of whole poses and of root motions, built up one contribution at a time.
struct PoseAccumulator {
    BoneRotations rotations;  ///< weighted sums (not unit until normalised)
    float weight = 0.0f;      ///< sum of the pose weights added
    Vector3 rootPosition;
    Quaternion rootRotation;
    float rootWeight = 0.0f;  ///< sum of the root-motion weights added

    /// Starts a new blend.
    void Clear() {
        rotations.fill({0, 0, 0, 0});
        weight = 0.0f;
        rootPosition = Vector3::Zero();
        rootRotation = {0, 0, 0, 0};
        rootWeight = 0.0f;
    }
    /// Adds a root motion with a weight (weights of one blend sum to 1 at most).
    void AddRootMotion(const RootMotion& motion, float w) {
        rootPosition += motion.position * w;
        AccumulateRotation(rootRotation, motion.rotation, w, Quaternion::Identity());
        rootWeight += w;
    }
    /// The blended root motion; weight missing up to 1 (empty states, frozen poses) stands still.
    RootMotion FinishRootMotion() const {
        Quaternion rotation = rootRotation;
        AccumulateRotation(rotation, Quaternion::Identity(), std::max(1.0f - rootWeight, 0.0f),
                           Quaternion::Identity());
        return {rootPosition, rotation.Normalized()};
    }
};

}  // namespace sky
