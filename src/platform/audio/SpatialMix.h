#pragma once
// How loud a voice is in each ear: distance attenuation and stereo pan relative to the listener, blended with
// the plain (non-spatial) mix by the source's spatial blend.
//
// Attenuation is inverse distance, clamped: full volume within minDistance, halving with every doubling of
// distance beyond it, no further fall past maxDistance. Pan is the sideways share of the direction to the
// source in the listener's frame (−1 full left, +1 full right) under a balance law, so a sound in front of
// the listener (or at its position) plays at full volume in both ears.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace sky {

/// Per-ear gains, 0..1.
struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;

    bool operator==(const StereoGains&) const = default;
};

/// Where the voice is heard from.
struct ListenerPose {
    Vector3 position;     ///< metres, world space
    Quaternion rotation;  ///< the listener's facing; its local +x is the right ear
};

/// How a voice is placed in space.
struct SpatialSettings {
    float spatialBlend = 0.0f;   ///< 0 = plain stereo (no distance, no pan), 1 = fully placed in 3D [0..1]
    float minDistance = 1.0f;    ///< metres within which the voice is at full volume [> 0]
    float maxDistance = 500.0f;  ///< metres beyond which it gets no quieter [>= minDistance]
};

class SpatialMix {
public:
    /// Volume factor of the distance alone, 0..1.
    static float Attenuation(float distance, float minDistance, float maxDistance);
    /// −1 (left) .. +1 (right): where the source lies relative to the listener's ears; 0 when they coincide.
    static float Pan(const ListenerPose& listener, const Vector3& source);
    /// Gains of a voice of `volume` (0..1, master volume included) at `source`.
    static StereoGains Gains(const ListenerPose& listener, const Vector3& source,
                             const SpatialSettings& settings, float volume);
};

}  // namespace sky
