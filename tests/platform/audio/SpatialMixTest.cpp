/*
 * Checks the arithmetic of 3D sound in three tables: how distance weakens a sound, how its
 * direction becomes a pan, and how both turn into a left and a right gain. The functions are given
 * plain values, so no world has to be set up. The expected gains of the third table combine the
 * rules of the first two, so a failure there is best read after theirs.
 */
#include "platform/audio/SpatialMix.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

// The distance is held between the two limits and the minimum is divided by it: 8 with a minimum
// of 2 gives 2 / 8 = 0.25.
TEST(SpatialMixTest, AttenuationIsInverseDistanceClampedToMinAndMax) {
    struct Case {
        float distance, minDistance, maxDistance, expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 500.0f, 1.0f},   // at the source
        {0.8f, 1.0f, 500.0f, 1.0f},   // inside the minimum distance
        {2.0f, 1.0f, 500.0f, 0.5f},   // one doubling beyond it
        {8.0f, 2.0f, 500.0f, 0.25f},  // two doublings of a larger minimum
        {40.0f, 1.0f, 10.0f, 0.1f},   // past the maximum: no quieter than at it
        {3.0f, 4.0f, 2.0f, 1.0f},     // a maximum below the minimum acts as the minimum
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SpatialMix::Attenuation(c.distance, c.minDistance, c.maxDistance), c.expected)
            << "distance " << c.distance << " min " << c.minDistance << " max " << c.maxDistance;
    }
}

// The pan is the sideways part of the unit direction in the listener's own axes: {3, 0, 3} gives 3
// / sqrt(18) = 0.7071. Ahead and behind therefore both give 0, as does a source with no direction
// at all.
TEST(SpatialMixTest, PanFollowsListenerPositionAndFacing) {
    struct Case {
        const char* what;
        ListenerPose listener;
        Vector3 source;
        float expected;
    };
    const Quaternion facingRight = Quaternion::Euler({0.0f, 90.0f, 0.0f});  // looking along +x
    const Case cases[] = {
        {"to the right", {}, {5, 0, 0}, 1.0f},
        {"to the left", {}, {-5, 0, 0}, -1.0f},
        {"straight ahead", {}, {0, 0, 5}, 0.0f},
        {"behind", {}, {0, 0, -5}, 0.0f},
        {"ahead and right at 45 degrees", {}, {3, 0, 3}, 0.70710678f},
        {"at the listener", {{2, 1, 2}, {}}, {2, 1, 2}, 0.0f},
        {"right of a moved listener", {{10, 0, 0}, {}}, {12, 0, 0}, 1.0f},
        {"left of a moved listener", {{10, 0, 0}, {}}, {8, 0, 0}, -1.0f},
        {"ahead of a listener turned right", {{0, 0, 0}, facingRight}, {5, 0, 0}, 0.0f},
        {"world +z is left of a listener turned right", {{0, 0, 0}, facingRight}, {0, 0, 5}, -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SpatialMix::Pan(c.listener, c.source), c.expected, 1e-5f) << c.what;
    }
}

TEST(SpatialMixTest, GainsBlendPlainStereoWithDistanceAndPan) {
    struct Case {
        const char* what;
        Vector3 source;
        SpatialSettings settings;
        float volume;
        StereoGains expected;
    };
    const ListenerPose listener{{0, 0, 0}, {}};
    // The settings are blend, minimum and maximum distance. At 4 m to the right the 3D gains are 0
    // and 0.25; a blend of 0.5 averages them with the plain 1 and 1 into 0.5 and 0.625.
    const Case cases[] = {
        {"plain stereo ignores distance", {100, 0, 0}, {0.0f, 1.0f, 500.0f}, 0.8f, {0.8f, 0.8f}},
        {"3D at the listener is full in both ears", {0, 0, 0}, {1.0f, 1.0f, 500.0f}, 1.0f, {1.0f, 1.0f}},
        {"3D ahead within min distance", {0, 0, 0.5f}, {1.0f, 1.0f, 500.0f}, 1.0f, {1.0f, 1.0f}},
        {"3D ahead at 4 m", {0, 0, 4}, {1.0f, 1.0f, 500.0f}, 1.0f, {0.25f, 0.25f}},
        {"3D right at 4 m", {4, 0, 0}, {1.0f, 1.0f, 500.0f}, 1.0f, {0.0f, 0.25f}},
        {"3D left at 2 m, half volume", {-2, 0, 0}, {1.0f, 1.0f, 500.0f}, 0.5f, {0.25f, 0.0f}},
        {"half blend right at 4 m", {4, 0, 0}, {0.5f, 1.0f, 500.0f}, 1.0f, {0.5f, 0.625f}},
        {"negative volume is silence", {0, 0, 0}, {1.0f, 1.0f, 500.0f}, -1.0f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const StereoGains gains = SpatialMix::Gains(listener, c.source, c.settings, c.volume);
        EXPECT_NEAR(gains.left, c.expected.left, 1e-5f) << c.what;
        EXPECT_NEAR(gains.right, c.expected.right, 1e-5f) << c.what;
    }
}

}  // namespace
}  // namespace sky
