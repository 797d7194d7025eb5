#include "WeaponClips.h"

namespace clipgen {

namespace {

/// The standing pose with the right arm at (lowered, forward, elbow) and the chest twisted.
BodyPose RightArm(float lowered, float forward, float elbow, float twist = 0.0f, float lean = 0.5f) {
    BodyPose pose = Standing(0.0f);
    pose.Torso(lean, lean * 0.5f, twist).Arm(Side::Right, lowered, forward, elbow);
    return pose;
}

/// Both arms together, knees bent by `knee`, leaning `lean` degrees forward.
BodyPose BothArms(float lowered, float forward, float elbow, float lean, float knee) {
    BodyPose pose = Standing(0.0f);
    pose.Torso(lean, lean * 0.4f)
        .Head(-lean * 0.5f)
        .Leg(Side::Left, knee * 0.6f, knee, 6)
        .Leg(Side::Right, knee * 0.6f, knee, 6)
        .Arm(Side::Left, lowered, forward, elbow)
        .Arm(Side::Right, lowered, forward, elbow);
    return pose;
}

const BodyPose kRest = RightArm(78, 4, 12);

}  // namespace

std::vector<NamedClip> WeaponClips() {
    const BodyPose overhead = BothArms(90, 170, 20, 0, 4);
    return {
        // Overhead smash: raised behind the head, down in front.
        {"melee_1", OneShot(0.8f, {{0.0f, kRest}, {0.25f, RightArm(90, 165, 50, 0, -6)},
                                   {0.45f, RightArm(90, 55, 5, 0, 18)}, {0.8f, kRest}})},
        // Side sweep: wound to the right, across to the left.
        {"melee_2", OneShot(0.8f, {{0.0f, kRest}, {0.25f, RightArm(15, -20, 30, -45)},
                                   {0.45f, RightArm(15, 110, 5, 45)}, {0.8f, kRest}})},
        // Rising blow from low behind to high in front.
        {"melee_3", OneShot(0.9f, {{0.0f, kRest}, {0.3f, RightArm(85, -40, 10, -15, 20)},
                                   {0.5f, RightArm(90, 160, 5, 10, -8)}, {0.9f, kRest}})},
        // Straight thrust of the hammer head.
        {"hammer_punch", OneShot(0.7f, {{0.0f, kRest}, {0.2f, RightArm(90, 20, 110, -20)},
                                        {0.4f, RightArm(90, 90, 0, 25, 10)}, {0.7f, kRest}})},
        // Wind-up behind, release at two thirds, follow-through.
        {"hammer_throw", OneShot(1.0f, {{0.0f, kRest}, {0.35f, RightArm(70, -45, 40, -35, -5)},
                                        {0.67f, RightArm(90, 120, 0, 30, 20)}, {1.0f, RightArm(85, 70, 10, 15, 8)}})},
        // The hand reaches out and pulls the hammer in.
        {"hammer_catch", OneShot(0.5f, {{0.0f, RightArm(90, 95, 0, 10)}, {0.2f, RightArm(90, 80, 45, 5, 6)},
                                        {0.5f, kRest}})},
        // Lift: stoop, grip under the body, press it up overhead in 2.7 s.
        {"vehicle_lift", OneShot(2.7f, {{0.0f, BothArms(78, 4, 12, 0.5f, 3)}, {0.7f, BothArms(88, 70, 20, 45, 40)},
                                        {1.4f, BothArms(90, 90, 60, 25, 30)}, {2.2f, BothArms(90, 150, 40, 0, 10)},
                                        {2.7f, overhead}})},
        {"vehicle_carry", OneShot(1.0f, {{0.0f, overhead}, {0.5f, BothArms(90, 168, 26, 2, 8)}, {1.0f, overhead}})},
        // Heave forward and down from overhead.
        {"vehicle_throw", OneShot(1.0f, {{0.0f, overhead}, {0.15f, BothArms(90, 185, 30, -10, 6)},
                                         {0.45f, BothArms(90, 70, 0, 30, 20)}, {1.0f, BothArms(80, 20, 12, 5, 4)}})},
    };
}

}  // namespace clipgen
