/*
 * Checks vector, quaternion, matrix and scalar maths against values worked out by hand. Together
 * the cases fix the conventions: forward is +z, up is +y, angles are in degrees, positive pitch
 * looks down and positive yaw turns right. Vector results go through one helper that compares
 * component by component, with a looser tolerance for angles read back from quaternions. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/core/Matrix4x4.h"

namespace sky {
namespace {

constexpr float kTol = 1e-4f;

void ExpectVec(const Vector3& expected, const Vector3& actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

TEST(MathTest, CrossOfRightAndUpIsForward) {
    ExpectVec(Vector3::Forward(), Vector3::Cross(Vector3::Right(), Vector3::Up()));
}

TEST(MathTest, EulerRotationsTurnForwardAsTheAxesSay) {
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
    ExpectVec({0, -s30, c30}, Quaternion::Euler(30, 0, 0) * Vector3::Forward());  // positive pitch looks down
    ExpectVec({1, 0, 0}, Quaternion::Euler(0, 90, 0) * Vector3::Forward());       // positive yaw turns right
    ExpectVec({-1, 0, 0}, Quaternion::Euler(0, 0, 90) * Vector3::Up());           // roll about forward
    // Roll first, then yaw: up rolls to the left, and turning right by 90 degrees brings left to forward.
    ExpectVec({0, 0, 1}, Quaternion::Euler(0, 90, 90) * Vector3::Up());
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, 0}, {350, 340, 0}}, {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}}, {{0, 0, -90}, {0, 0, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // A plain difference with no wrapping at 360: a zero angle read back as 359.999 would fail
        // here.
        ExpectVec(c.out, Quaternion::Euler(c.in).EulerAngles(), 1e-2f);
    }
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKept) {
    ExpectVec({0, 90, 0}, Quaternion::LookRotation({1, 0, 0}).EulerAngles(), 1e-2f);
    ExpectVec({45, 0, 0}, Quaternion::LookRotation({0, -1, 1}).EulerAngles(), 1e-2f);
    const Quaternion wall = Quaternion::LookRotation({0, 1, 0}, {0, 0, -1});  // up the wall, back from it
    ExpectVec({0, 1, 0}, wall * Vector3::Forward());
    ExpectVec({0, 0, -1}, wall * Vector3::Up());
    EXPECT_EQ(Quaternion::Identity(), Quaternion::LookRotation(Vector3::Zero()));
}

TEST(MathTest, QuaternionLerpIsComponentWiseRenormalisedAlongTheShorterWay) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);  // (0, 0.7071, 0, 0.7071)
    const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(0.38268f, mid.y, kTol);  // (0, 0.3536, 0, 0.8536) renormalised
    EXPECT_NEAR(0.92388f, mid.w, kTol);
    // Negating all four components keeps the rotation but makes the dot product with a negative.
    // Blended as it stands, it would go the long way round and read 225 degrees at the middle, not
    // 45.
    const Quaternion flipped{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(45.0f, Quaternion::Lerp(a, flipped, 0.5f).EulerAngles().y, 1e-2f);
    EXPECT_NEAR(90.0f, Quaternion::Lerp(a, b, 7.0f).EulerAngles().y, 1e-2f);  // t clamped
}

TEST(MathTest, AngleHelpers) {
    EXPECT_FLOAT_EQ(20.0f, Mathf::DeltaAngle(350, 10));
    EXPECT_FLOAT_EQ(-20.0f, Mathf::DeltaAngle(10, 350));
    // 540 comes down to 180, and a half turn counts as +180, not -180.
    EXPECT_FLOAT_EQ(180.0f, Mathf::DeltaAngle(0, 540));
    EXPECT_FLOAT_EQ(-90.0f, Mathf::DeltaAngle(0, 270));
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, and below, 10
    // plus half of -40 is -10.
    EXPECT_FLOAT_EQ(360.0f, Mathf::LerpAngle(350, 10, 0.5f));
    EXPECT_FLOAT_EQ(-10.0f, Mathf::LerpAngle(10, 330, 0.5f));
    // A negative input wraps up into the range, where std::fmod would keep the sign and give -1.
    EXPECT_FLOAT_EQ(359.0f, Mathf::Repeat(-1, 360));
    EXPECT_FLOAT_EQ(5.0f, Mathf::Repeat(725, 360));
    EXPECT_FLOAT_EQ(0.5f, Mathf::PingPong(0.5f, 2));
    EXPECT_FLOAT_EQ(1.0f, Mathf::PingPong(3, 2));
    EXPECT_FLOAT_EQ(1.0f, Mathf::PingPong(5, 2));
    EXPECT_FLOAT_EQ(0.0f, Mathf::PingPong(4, 2));
}

TEST(MathTest, SmoothDampFollowsTheCriticallyDampedFormula) {
    // omega = 2, x = 0.2, e = 1 / 1.22108 = 0.818946.
    float velocity = 0.0f;
    const float result = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    // The offset from the target is -10 and the damped term (0 + 2 * -10) * 0.1 = -2, so the
    // result is 10 + (-10 - 2) * e. The velocity handed to the next call is (0 - 2 * -2) * e.
    EXPECT_NEAR(0.172648f, result, 1e-4f);
    EXPECT_NEAR(3.275784f, velocity, 1e-4f);
}

TEST(MathTest, SmoothDampSnapsToTheTargetWhenItWouldPassIt) {
    float velocity = 100.0f;
    // Without the snap this step would land at 1 + (-1 + 9.8) * 0.818946, about 8.2. The velocity
    // is zeroed too, or the next call would carry on past the target.
    EXPECT_FLOAT_EQ(1.0f, Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f));
    EXPECT_FLOAT_EQ(0.0f, velocity);
    velocity = -100.0f;  // from above
    EXPECT_FLOAT_EQ(1.0f, Mathf::SmoothDamp(2.0f, 1.0f, velocity, 1.0f, 0.1f));
    EXPECT_FLOAT_EQ(0.0f, velocity);
}

TEST(MathTest, VectorSmoothDampTestsPassingOnTheWholeVector) {
    Vector3 velocity{100, 0, 0};
    ExpectVec({1, 0, 0}, Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 1.0f, 0.1f));
    ExpectVec({0, 0, 0}, velocity);
    // y alone overshoots, but the vector as a whole has not passed the target: no snap.
    velocity = {0, 10, 0};
    const Vector3 result = Vector3::SmoothDamp({0, 0, 0}, {10, 0.1f, 0}, velocity, 1.0f, 0.1f);
    // y ends 0.72 past its target of 0.1, but x is still 9.83 short, which outweighs it when the
    // overshoot is measured along the whole way.
    EXPECT_NEAR(0.172648f, result.x, 1e-4f);
    EXPECT_NEAR(0.820671f, result.y, 1e-4f);
}

TEST(MathTest, TransformMatricesInvert) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 40, 5), {2, 2, 2});
    const Vector3 p{0.5f, -1, 4};
    ExpectVec(p, m.AffineInverse().MultiplyPoint(m.MultiplyPoint(p)));
}

}  // namespace
}  // namespace sky
