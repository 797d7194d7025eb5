#include "platform/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationFixtures.h"

namespace sky::test {
namespace {

std::shared_ptr<const AnimationClip> ParseClip(const char* text) {
    ReadContext ctx("clip", &FixtureSettings());
    auto clip = AnimationClip::Parse(nlohmann::json::parse(text), ctx);
    EXPECT_TRUE(clip) << ErrorsOf(ctx);
    return clip;
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(AnimationClipTest, KeysInterpolateLinearlyOrThroughASmoothCurve) {
    const auto clip = ParseClip(R"({"length": 3, "bones": [
        {"bone": "Head", "keys": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 90, 0]}]},
        {"bone": "Neck", "interpolation": "Smooth", "keys": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 30, 0]},
            {"time": 2, "euler": [0, 60, 0]}, {"time": 3, "euler": [0, 90, 0]}]}]})");
    const auto& head = clip->Track(HumanBone::Head);
    EXPECT_LT(Quaternion::Angle(head.Sample(0.5f), Quaternion::Euler(0, 45, 0)), 0.01f);
    EXPECT_LT(Quaternion::Angle(head.Sample(2.0f), Quaternion::Euler(0, 90, 0)),
              0.01f);  // the last key holds
    // Evenly spaced keys on a straight line: the curve passes through them and stays on the line between.
    const auto& neck = clip->Track(HumanBone::Neck);
    EXPECT_LT(Quaternion::Angle(neck.Sample(1.0f), Quaternion::Euler(0, 30, 0)), 0.01f);
    EXPECT_LT(Quaternion::Angle(neck.Sample(1.5f), Quaternion::Euler(0, 45, 0)), 0.2f);
    EXPECT_TRUE(clip->Track(HumanBone::Hips).IsEmpty());
}

TEST(AnimationClipTest, RootMotionIsMeasuredInTheRootsOwnFrameAndAddsUpOverLoops) {
    // Walks 2 m along z while turning 90° to the right, over 1 s.
    const auto clip = ParseClip(R"({"length": 1, "loop": true, "rootMotion": {
        "position": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0, 2]}],
        "rotation": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 90, 0]}]}})");
    const RootMotion firstHalf = clip->RootMotionBetween(0.0f, 0.5f, true);
    ExpectNear(firstHalf.position, {0, 0, 1});
    EXPECT_LT(Quaternion::Angle(firstHalf.rotation, Quaternion::Euler(0, 45, 0)), 0.01f);
    // From the middle the root is already turned 45°, so the same 1 m forward in the clip is diagonal for it.
    const RootMotion secondHalf = clip->RootMotionBetween(0.5f, 1.0f, true);
    ExpectNear(secondHalf.position, Quaternion::Euler(0, -45, 0) * Vector3{0, 0, 1});
    // Two whole loops: each one walks and turns, so the second loop's walk heads along +x.
    const RootMotion twoLoops = clip->RootMotionBetween(0.0f, 2.0f, true);
    ExpectNear(twoLoops.position, {2, 0, 2});
    EXPECT_LT(Quaternion::Angle(twoLoops.rotation, Quaternion::Euler(0, 180, 0)), 0.01f);
    // Backwards undoes forwards; a clip that does not loop stops at its end.
    const RootMotion back = clip->RootMotionBetween(0.5f, 0.0f, true);
    ExpectNear(firstHalf.Then(back).position, Vector3::Zero());
    ExpectNear(clip->RootMotionBetween(0.0f, 5.0f, false).position, {0, 0, 2});
}

}  // namespace
}  // namespace sky::test
