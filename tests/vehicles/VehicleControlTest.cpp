// Driving the hatchback (the game's template, real physics) on a street between two raised sidewalks: it
// settles on its four wheels, accelerates, holds its lane, brakes, reverses, steers and slides on the hand
// brake, and does not flip at full lock or over a kerb.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Mathf.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"
#include "vehicles/StreetFixture.h"
#include "vehicles/VehicleControl.h"

namespace sky::test {
namespace {

using skyline::DriveInput;
using skyline::VehicleControl;

using street::Box;
using street::kKerb;
using street::kLane;
constexpr float kHalfStreet = street::kHalfWidth;

nlohmann::json StreetScene(float carYaw = 0.0f, const Vector3& carAt = {kLane, 0.0f, -150.0f},
                           const char* model = street::kHatchback) {
    nlohmann::json objects = street::Street();
    // The test drives by hand: no traffic driver hands in controls.
    objects.push_back(street::Car("Car", carAt, carYaw, {{{"type", "AIVehicle"}, {"enabled", false}}}, model));
    return {{"objects", objects}};
}

class VehicleControlTest : public ::testing::Test {
protected:
    /// A fresh world with `scene`, stepped until the car has settled on its springs.
    void Load(const nlohmann::json& scene) {
        m_world = std::make_unique<TestWorld>();
        world().LoadSceneJson(scene);
        world().StepSeconds(1.0);
    }
    void Load(float carYaw = 0.0f, const Vector3& carAt = {kLane, 0.0f, -150.0f}) {
        Load(StreetScene(carYaw, carAt));
    }
    /// The car alone on an open lot (room to turn).
    void LoadOpenLot() {
        Load({{"objects", {Box("Lot", {0, -0.5f, 0}, {400, 1, 400}), StreetScene()["objects"][3]}}});
    }
    TestWorld& world() { return *m_world; }
    GameObject& Car() { return *world()->Find("Car"); }
    VehicleControl& Control() { return *Car().GetComponent<VehicleControl>(); }
    RaycastVehicle& Wheels() { return *Car().GetComponent<RaycastVehicle>(); }
    Vector3 Position() { return Car().GetTransform().Position(); }
    float Heading() { return Car().GetTransform().EulerAngles().y; }
    float Upright() { return Vector3::Dot(Car().GetTransform().Up(), Vector3::Up()); }
    float Speed() { return Control().ForwardSpeed(); }

    /// Drives with `input` for `seconds`, failing if the car ever tips or leaves the street.
    void Drive(const DriveInput& input, double seconds) {
        Control().SetInput(input);
        for (double t = 0.0; t < seconds; t += TestWorld::kFrameTime) {
            world().Step();
            ASSERT_GT(Upright(), 0.9f) << "tipped over at t = " << t;
            ASSERT_LT(std::abs(Position().x), kHalfStreet + 0.5f) << "left the street at t = " << t;
        }
    }

    std::unique_ptr<TestWorld> m_world;
};

TEST_F(VehicleControlTest, SettlesOnFourWheelsAtRest) {
    Load();
    EXPECT_TRUE(Wheels().IsSimulated());
    EXPECT_EQ(Wheels().WheelsOnGround(), 4);
    EXPECT_NEAR(Position().y, 0.0f, 0.12f) << "the springs carry the body at its modelled height";
    EXPECT_NEAR(Position().x, kLane, 0.01f);
    EXPECT_LT(std::abs(Speed()), 0.05f);
    world().StepSeconds(2.0);
    EXPECT_LT(Vector3::Distance(Position(), {kLane, Position().y, -150.0f}), 0.05f) << "a parked car creeps nowhere";
}

TEST_F(VehicleControlTest, AcceleratesInItsLaneThenBrakesToAStopAndReverses) {
    Load();
    Drive({1.0f, 0.0f, false}, 5.0);
    const float cruising = Speed();
    EXPECT_GT(cruising, 15.0f) << "full throttle for 5 s";
    EXPECT_LE(cruising, Control().topSpeed + 0.5f);
    EXPECT_NEAR(Position().x, kLane, 0.3f) << "straight ahead stays in lane";
    EXPECT_GT(Position().z, -150.0f + 40.0f);

    Drive({-1.0f, 0.0f, false}, 0.5);
    EXPECT_LT(Speed(), cruising - 3.0f) << "throttle back brakes while rolling forward";
    EXPECT_GT(Speed(), 0.0f) << "braking, not reversing yet";
    Drive({-1.0f, 0.0f, false}, 3.0);
    EXPECT_LT(Speed(), -1.0f) << "once stopped, throttle back reverses";
    EXPECT_GE(Speed(), -Control().topReverseSpeed - 0.5f);

    Drive({0.0f, 0.0f, false}, 6.0);
    EXPECT_LT(std::abs(Speed()), 0.2f) << "without throttle it rolls out";
}

TEST_F(VehicleControlTest, SteersRightAndLeftAndHoldsAFullLockAtSpeedWithoutFlipping) {
    struct Case {
        float steer;
        float headingSign;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.steer);
        LoadOpenLot();
        Control().SetInput({0.4f, c.steer, false});
        world().StepSeconds(2.0);
        const float turned = Mathf::DeltaAngle(0.0f, Heading());
        EXPECT_GT(turned * c.headingSign, 20.0f) << "positive steering turns right";

        // Full speed, then full lock: a curve, upright, not a spin on the spot.
        Control().SetInput({1.0f, 0.0f, false});
        world().StepSeconds(5.0);
        Control().SetInput({1.0f, c.steer, false});
        for (int frame = 0; frame < 120; ++frame) {
            world().Step();
            ASSERT_GT(Upright(), 0.8f) << "tipped in a full-lock turn";
        }
        EXPECT_GT(Speed(), 8.0f) << "the turn keeps its way on";
    }
}

TEST_F(VehicleControlTest, HandBrakeTurnLetsTheTailSlide) {
    // The same turn at the same speed, with and without the hand brake: the hand brake turns the car further.
    auto turnWith = [&](bool handBrake) {
        LoadOpenLot();
        Control().SetInput({1.0f, 0.0f, false});
        world().StepSeconds(3.0);
        const float start = Heading();
        Control().SetInput({0.0f, 1.0f, handBrake});
        world().StepSeconds(1.2);
        EXPECT_GT(Upright(), 0.8f);
        return Mathf::DeltaAngle(start, Heading());
    };
    const float plain = turnWith(false);
    const float sliding = turnWith(true);
    EXPECT_GT(sliding, plain + 10.0f) << "plain turn " << plain << "°, with the hand brake " << sliding << "°";
}

TEST_F(VehicleControlTest, KerbAtAnAngleIsClimbedWithoutFlipping) {
    Load(30.0f, {0.0f, 0.0f, -150.0f});  // heading for the east sidewalk at 30°
    Control().SetInput({0.6f, 0.0f, false});
    for (int frame = 0; frame < 300; ++frame) {
        world().Step();
        ASSERT_GT(Upright(), 0.85f) << "tipped on the kerb at frame " << frame;
    }
    EXPECT_GT(Position().x, kHalfStreet + 1.0f) << "up on the sidewalk";
    EXPECT_GT(Position().y, kKerb - 0.1f);
}

TEST_F(VehicleControlTest, EveryCarModelSettlesAndDrivesStraight) {
    for (const char* model : {"content/templates/vehicles/saloon.template.json",
                              "content/templates/vehicles/van.template.json"}) {
        SCOPED_TRACE(model);
        Load(StreetScene(0.0f, {kLane, 0.0f, -150.0f}, model));
        EXPECT_EQ(Wheels().WheelsOnGround(), 4);
        EXPECT_NEAR(Position().y, 0.0f, 0.12f);
        Drive({1.0f, 0.0f, false}, 5.0);
        EXPECT_GT(Speed(), 12.0f);
        EXPECT_NEAR(Position().x, kLane, 0.3f);
        Drive({-1.0f, 0.0f, false}, 3.0);
        EXPECT_LT(Speed(), 1.0f) << "brakes to a stop";
    }
}

TEST_F(VehicleControlTest, TyresSquealWhileTheySlideAndRollAloudWithSpeedInThePlayersCar) {
    // Through the silent back end's play log: what started, and whether it still plays.
    const auto starts = [&](const AudioSource& source) {
        int count = 0;
        for (const PlayRecord& played : world()->System<AudioSystem>().PlayLog())
            count += played.source.Get() == &source ? 1 : 0;
        return count;
    };
    // On the open lot, where a hand-brake turn has room.
    const auto drive = [&](const DriveInput& input, double seconds) {
        Control().SetInput(input);
        world().StepSeconds(seconds);
    };
    struct Case {
        const char* what;
        DriveInput input;
        bool squeals;
    };
    for (const Case& c : {Case{"cruising straight on", {1.0f, 0.0f, false}, false},
                          Case{"a gentle curve", {0.5f, 0.1f, false}, false},
                          Case{"a corner taken too fast", {1.0f, 1.0f, false}, true},
                          Case{"a hand-brake turn", {0.0f, 1.0f, true}, true},
                          Case{"full brakes", {-1.0f, 0.0f, false}, true}}) {
        SCOPED_TRACE(c.what);
        LoadOpenLot();
        const AudioSource& squeal = *Control().tyreSquealSound;
        drive({1.0f, 0.0f, false}, 5.0);
        EXPECT_EQ(starts(squeal), 0) << "no squeal speeding up in a straight line";
        drive(c.input, 0.6);
        EXPECT_EQ(starts(squeal), c.squeals ? 1 : 0) << "slip " << Control().TyreSlip();
        EXPECT_EQ(squeal.IsPlaying(), c.squeals);
        if (c.squeals) {
            drive({-1.0f, 0.0f, true}, 4.0);
            drive({0.0f, 0.0f, true}, 1.0);
            EXPECT_FALSE(squeal.IsPlaying()) << "quiet once stopped";
            EXPECT_EQ(starts(squeal), 1) << "one squeal through one slide, no stutter";
        }
    }

    // The rolling noise: only when the player drives (traffic keeps its voices for what matters), louder faster.
    LoadOpenLot();
    const AudioSource& roll = *Control().tyreRollSound;
    drive({1.0f, 0.0f, false}, 2.0);
    EXPECT_FALSE(roll.IsPlaying()) << "not for traffic";
    Control().SetRollingNoise(true);
    drive({0.3f, 0.0f, false}, 0.5);
    ASSERT_TRUE(roll.IsPlaying());
    const float slower = roll.Volume();
    drive({1.0f, 0.0f, false}, 3.0);
    EXPECT_GT(roll.Volume(), slower + 0.2f);
    drive({0.0f, 0.0f, true}, 5.0);
    EXPECT_FALSE(roll.IsPlaying()) << "standing still";
    EXPECT_EQ(starts(roll), 1);
}

TEST_F(VehicleControlTest, NonFiniteInputIsIgnored) {
    Load();
    Control().SetInput({std::nanf(""), INFINITY, false});
    world().StepSeconds(1.0);
    EXPECT_EQ(Control().Input().throttle, 0.0f);
    EXPECT_EQ(Control().Input().steer, 0.0f);
    EXPECT_TRUE(std::isfinite(Position().x));
    EXPECT_LT(std::abs(Speed()), 0.05f);
}

}  // namespace
}  // namespace sky::test
