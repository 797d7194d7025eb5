/*
 * Computes a voice's two ear gains from listener pose, source position and spatial settings,
 * keeping no state. Gains multiplies the distance factor by the balance from Pan, then mixes the
 * result with the unplaced sound.
 */
#include "platform/audio/SpatialMix.h"

#include <algorithm>

namespace sky {

float SpatialMix::Attenuation(float distance, float minDistance, float maxDistance) {
    const float nearest = std::max(minDistance, 1e-3f);
    // Raising the far limit to at least the near one keeps the clamp's bounds ordered, and the
    // positive near limit keeps the divisor above zero.
    const float farthest = std::max(maxDistance, nearest);
    return nearest / std::clamp(distance, nearest, farthest);
}

float SpatialMix::Pan(const ListenerPose& listener, const Vector3& source) {
    const Vector3 local = listener.rotation.Inverse() * (source - listener.position);
    const float distance = local.Magnitude();
    if (distance < 1e-4f)
        return 0.0f;
    return Mathf::Clamp(local.x / distance, -1.0f, 1.0f);
}

StereoGains SpatialMix::Gains(const ListenerPose& listener, const Vector3& source,
                              const SpatialSettings& settings, float volume) {
    const float blend = Mathf::Clamp01(settings.spatialBlend);
    const float loudness = volume < 0.0f ? 0.0f : volume;
    if (blend <= 0.0f)
        return {loudness, loudness};

    const float attenuation =
        Attenuation(Vector3::Distance(listener.position, source), settings.minDistance, settings.maxDistance);
    const float pan = Pan(listener, source);
    const float left3d = attenuation * Mathf::Clamp01(1.0f - pan);
    const float right3d = attenuation * Mathf::Clamp01(1.0f + pan);
    // With attenuation 0.5, pan 0.6 and blend 0.5, the placed gains 0.2 and 0.5 become 0.6 and
    // 0.75 before loudness.
    return {loudness * Mathf::Lerp(1.0f, left3d, blend), loudness * Mathf::Lerp(1.0f, right3d, blend)};
}

}  // namespace sky
