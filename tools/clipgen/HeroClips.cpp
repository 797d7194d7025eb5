#include "HeroClips.h"

#include <algorithm>
#include <cmath>

namespace clipgen {

namespace {

constexpr float kTwoPi = 6.2831853f;
/// Phase of a cycle at which the right thigh is furthest forward. The body code leads with the right leg
/// while (phase + 0.2) wraps below 0.5, that is from 0.8 round to 0.3, and this is the middle of it.
constexpr float kRightLegForward = 0.05f;

Side Other(Side side) {
    return side == Side::Left ? Side::Right : Side::Left;
}

/// +1 at `peak`, −1 half a cycle later.
float Wave(float phase, float peak) {
    return std::cos(kTwoPi * (phase - peak));
}

/// 0..1 while the limb of Wave(phase, peak) swings forward (its lifted half), 0 while it pushes back.
float Lift(float phase, float peak) {
    return std::max(0.0f, -std::sin(kTwoPi * (phase - peak)));
}

/// A two-legged cycle: opposite arm and leg swing together.
struct Gait {
    float legSwing;    ///< thigh swing each way, degrees
    float kneeStance;  ///< knee bend on the ground
    float kneeLift;    ///< extra knee bend at the middle of the forward swing
    float armLowered;
    float armForward;  ///< arms' mean forward swing
    float armSwing;
    float elbow;
    float lean;   ///< spine and chest lean forward
    float twist;  ///< chest twist each way, against the hips
};

BodyPose Stride(const Gait& g, float phase) {
    const float rightPeak = kRightLegForward;
    const float leftPeak = kRightLegForward + 0.5f;
    BodyPose pose;
    pose.Torso(g.lean, g.lean * 0.5f, -g.twist * Wave(phase, rightPeak))
        .Head(-g.lean * 1.2f)
        .Leg(Side::Right, g.legSwing * Wave(phase, rightPeak),
             g.kneeStance + g.kneeLift * Lift(phase, rightPeak))
        .Leg(Side::Left, g.legSwing * Wave(phase, leftPeak),
             g.kneeStance + g.kneeLift * Lift(phase, leftPeak))
        .Arm(Side::Right, g.armLowered, g.armForward + g.armSwing * Wave(phase, leftPeak), g.elbow)
        .Arm(Side::Left, g.armLowered, g.armForward + g.armSwing * Wave(phase, rightPeak), g.elbow);
    return pose;
}

/// A loop that walks forward at `speed` metres per second.
ClipBuilder Cycle(float length, float speed, const Gait& gait) {
    ClipBuilder clip(length, true);
    clip.Sample(16, [&gait](float phase) { return Stride(gait, phase); });
    clip.RootPosition(0.0f, 0, 0, 0).RootPosition(length, 0, 0, speed * length);
    return clip;
}


ClipBuilder Idle() {
    ClipBuilder clip(3.0f, true);
    clip.Sample(12, [](float phase) { return Standing(std::sin(kTwoPi * phase)); });
    return clip;
}

/// Stepping on the spot while the root turns 90° a second (positive yaw turns right).
ClipBuilder TurnInPlace(float direction) {
    ClipBuilder clip(1.0f, true);
    clip.Sample(12, [](float phase) {
        BodyPose pose = Standing(0.0f);
        const float right = 25.0f * Lift(phase, 0.0f);
        const float left = 25.0f * Lift(phase, 0.5f);
        pose.Leg(Side::Right, right * 0.6f, 3 + right).Leg(Side::Left, left * 0.6f, 3 + left);
        return pose;
    });
    clip.RootRotation(0.0f, {}).RootRotation(1.0f, {0, 90 * direction, 0});
    return clip;
}

/// A held airborne pose: the lead leg forward, rising (knees drawn up) or falling (legs reaching down).
ClipBuilder Airborne(Side lead, bool rising) {
    const Side trail = Other(lead);
    BodyPose pose;
    if (rising) {
        pose.Torso(6, 4).Head(-4).Leg(lead, 55, 70).Leg(trail, -15, 65);
        pose.Arm(lead, 55, -20, 35).Arm(trail, 55, 35, 45);
    } else {
        pose.Torso(-4, -4).Head(4).Leg(lead, 25, 20).Leg(trail, 0, 35);
        pose.Arm(lead, 35, -5, 25).Arm(trail, 35, 15, 25);
    }
    ClipBuilder clip(1.0f, true);
    clip.Pose(0.0f, pose);
    return clip;
}

ClipBuilder JumpApex() {
    BodyPose pose;
    pose.Torso(4, 2).Head(0).Leg(Side::Left, 30, 50).Leg(Side::Right, 30, 50);
    pose.Arm(Side::Left, 40, 10, 30).Arm(Side::Right, 40, 10, 30);
    ClipBuilder clip(1.0f, true);
    clip.Pose(0.0f, pose);
    return clip;
}

// The hips of the mannequin keep their height, so a crouch is a stoop over slightly bent knees.
constexpr Gait kCrouchGait = {18, 25, 35, 70, 35, 12, 30, 30, 4};

ClipBuilder CrouchIdle() {
    ClipBuilder clip(3.0f, true);
    clip.Sample(12, [](float phase) {
        const float breath = std::sin(kTwoPi * phase);
        BodyPose pose = Stride(kCrouchGait, 0.0f);
        pose.Torso(30 + breath, 15 - breath)
            .Leg(Side::Left, 12, 25)
            .Leg(Side::Right, 12, 25)
            .Arm(Side::Left, 70, 35, 30)
            .Arm(Side::Right, 70, 35, 30);
        return pose;
    });
    return clip;
}

/// A forward somersault about the hips, tucked, carrying the root 3 m forward in one second.
ClipBuilder StandToRoll() {
    BodyPose tuck;
    tuck.Torso(40, 35).Head(45).Arm(Side::Left, 70, 80, 80).Arm(Side::Right, 70, 80, 80);
    const auto tucked = [&tuck](float hips, float thigh, float knee) {
        BodyPose pose = tuck;
        pose.Hips(hips).Leg(Side::Left, thigh, knee).Leg(Side::Right, thigh, knee);
        return pose;
    };
    BodyPose rise = Standing(0.0f);
    rise.Torso(15, 10).Head(10).Leg(Side::Left, 20, 35).Leg(Side::Right, 20, 35);
    ClipBuilder clip(1.0f, false);
    clip.Pose(0.0f, BodyPose(Standing(0.0f)).Hips(0))
        .Pose(0.15f, tucked(40, 60, 80))
        .Pose(0.35f, tucked(130, 110, 130))
        .Pose(0.55f, tucked(230, 110, 130))
        .Pose(0.75f, tucked(320, 70, 95))
        .Pose(0.9f, BodyPose(rise).Hips(360))
        .Pose(1.0f, BodyPose(Standing(0.0f)).Hips(360));
    clip.RootPosition(0.0f, 0, 0, 0)
        .RootPosition(0.15f, 0, 0, 0.35f)
        .RootPosition(0.75f, 0, 0, 2.6f)
        .RootPosition(1.0f, 0, 0, 3.0f);
    return clip;
}

/// Hanging from a web held in the raised right hand, swaying a little.
ClipBuilder Swing() {
    ClipBuilder clip(2.0f, true);
    clip.Sample(8, [](float phase) {
        const float sway = std::sin(kTwoPi * phase);
        BodyPose pose;
        pose.Torso(-5 + 3 * sway, -5)
            .Head(-12)
            .Arm(Side::Right, -70, 15, 10)
            .Arm(Side::Left, 40, 20 + 10 * sway, 50)
            .Leg(Side::Right, 35 + 10 * sway, 60)
            .Leg(Side::Left, 10 + 10 * sway, 40);
        return pose;
    });
    return clip;
}

/// Struck, the body topples backward about its feet and stays on its back: the root turns 90° backward
/// and rises by the body's thickness so that the back rests on the ground rather than in it.
ClipBuilder KnockOutBack() {
    BodyPose hit;
    hit.Torso(-15, -15).Head(25).Arm(Side::Left, 50, 40, 40).Arm(Side::Right, 50, 40, 40);
    hit.Leg(Side::Left, 0, 10).Leg(Side::Right, 0, 10);
    BodyPose falling;
    falling.Torso(-20, -10).Head(10).Arm(Side::Left, 20, 25, 25).Arm(Side::Right, 20, 25, 25);
    falling.Leg(Side::Left, 25, 35).Leg(Side::Right, 15, 30);
    BodyPose lying;
    lying.Torso(0, 0).Head(-5).Arm(Side::Left, 15, 0, 20).Arm(Side::Right, 25, 0, 30);
    lying.Leg(Side::Left, 45, 90, 5).Leg(Side::Right, 15, 30, 5);
    ClipBuilder clip(1.2f, false);
    clip.Pose(0.0f, Standing(0.0f)).Pose(0.15f, hit).Pose(0.5f, falling).Pose(0.85f, lying).Pose(1.2f, lying);
    clip.RootRotation(0.0f, {})
        .RootRotation(0.25f, {-15, 0, 0})
        .RootRotation(0.65f, {-85, 0, 0})
        .RootRotation(0.75f, {-92, 0, 0})
        .RootRotation(0.85f, {-90, 0, 0});
    clip.RootPosition(0.0f, 0, 0, 0)
        .RootPosition(0.65f, 0, 0.08f, -0.2f)
        .RootPosition(0.85f, 0, 0.12f, -0.25f);
    return clip;
}

/// On all fours against the surface. The hips keep their height, so the body pitches over them until the
/// shoulders are low enough for straight arms to reach down; the thighs swing back under the body by as much,
/// and neck and head bend up to look ahead.
constexpr float kCrawlPitch = 130.0f;         ///< hips, spine and chest together, degrees forward
constexpr float kCrawlArm = kCrawlPitch + 5;  ///< arms forward against the chest: just ahead of straight down
constexpr float kCrawlThigh = kCrawlPitch + 12;

BodyPose CrawlBase() {
    BodyPose pose;
    pose.Hips(kCrawlPitch - 20).Torso(10, 10).Head(-90, -30);
    pose.Arm(Side::Left, 85, kCrawlArm, 10).Arm(Side::Right, 85, kCrawlArm, 10);
    pose.Leg(Side::Left, kCrawlThigh, 30, 8).Leg(Side::Right, kCrawlThigh, 30, 8);
    return pose;
}

/// The crawl: each limb strides by its side's factor (1 forward, −1 backward, 0 still), diagonal pairs
/// (right hand with left foot) moving together.
BodyPose Crawl(float phase, float left, float right) {
    const float leftPeak = 0.5f;
    const float rightPeak = 0.0f;
    BodyPose pose = CrawlBase();
    pose.Arm(Side::Right, 85, kCrawlArm + 18 * right * Wave(phase, rightPeak),
             10 + 40 * std::abs(right) * Lift(phase, rightPeak));
    pose.Arm(Side::Left, 85, kCrawlArm + 18 * left * Wave(phase, leftPeak),
             10 + 40 * std::abs(left) * Lift(phase, leftPeak));
    pose.Leg(Side::Left, kCrawlThigh + 15 * left * Wave(phase, rightPeak),
             30 + 35 * std::abs(left) * Lift(phase, rightPeak), 8);
    pose.Leg(Side::Right, kCrawlThigh + 15 * right * Wave(phase, leftPeak),
             30 + 35 * std::abs(right) * Lift(phase, leftPeak), 8);
    return pose;
}

// The crawl moves the body by code, so these loops carry no root motion; a quick scurry, as the crawl is
// fast.
ClipBuilder CrawlCycle(float left, float right) {
    ClipBuilder clip(0.5f, true);
    clip.Sample(12, [left, right](float phase) { return Crawl(phase, left, right); });
    return clip;
}

ClipBuilder CrawlStill() {
    ClipBuilder clip(2.5f, true);
    clip.Sample(10, [](float phase) {
        BodyPose pose = CrawlBase();
        pose.Torso(10 + 1.5f * std::sin(kTwoPi * phase), 10);
        return pose;
    });
    return clip;
}

}  // namespace

BodyPose Standing(float breath) {
    BodyPose pose;
    pose.Torso(0.5f, -1.5f * breath)
        .Head(1.0f * breath)
        .Leg(Side::Left, 0, 3, 3)
        .Leg(Side::Right, 0, 3, 3)
        .Arm(Side::Left, 78 + 2 * breath, 4, 12)
        .Arm(Side::Right, 78 + 2 * breath, 4, 12);
    return pose;
}

std::vector<NamedClip> HeroClips() {
    constexpr Gait walk = {24, 5, 45, 80, 5, 18, 15, 3, 6};
    constexpr Gait run = {40, 15, 95, 75, 10, 45, 85, 10, 12};
    return {
        {"idle", Idle()},
        {"walk", Cycle(1.1f, 1.75f, walk)},
        {"run", Cycle(0.7f, 5.5f, run)},
        {"turn_left", TurnInPlace(-1.0f)},
        {"turn_right", TurnInPlace(1.0f)},
        {"jump_up_left", Airborne(Side::Left, true)},
        {"jump_up_right", Airborne(Side::Right, true)},
        {"jump_apex", JumpApex()},
        {"jump_down_left", Airborne(Side::Left, false)},
        {"jump_down_right", Airborne(Side::Right, false)},
        {"crouch_idle", CrouchIdle()},
        {"crouch_walk", Cycle(1.2f, 1.2f, kCrouchGait)},
        {"stand_to_roll", StandToRoll()},
        {"swing", Swing()},
        {"KB_MidKO_Back", KnockOutBack()},
        {"crawl_still", CrawlStill()},
        {"crawl_forward", CrawlCycle(1.0f, 1.0f)},
        {"crawl_backward", CrawlCycle(-1.0f, -1.0f)},
        {"crawl_turn_left", CrawlCycle(-1.0f, 1.0f)},
        {"crawl_turn_right", CrawlCycle(1.0f, -1.0f)},
    };
}

}  // namespace clipgen
