#include "EnemyClips.h"

#include <cmath>

namespace clipgen {

namespace {

constexpr float kTwoPi = 6.2831853f;

Side Other(Side side) {
    return side == Side::Left ? Side::Right : Side::Left;
}

/// Fists up in front of the face, knees soft, leading with the left foot.
BodyPose Guard(float bounce) {
    BodyPose pose;
    pose.Torso(8 + bounce, 4, -10)
        .Head(-6)
        .Leg(Side::Left, 14, 14 + 4 * bounce, 4)
        .Leg(Side::Right, -10, 16 + 4 * bounce, 4)
        .Arm(Side::Left, 80, 70, 120)
        .Arm(Side::Right, 82, 55, 130);
    return pose;
}

ClipBuilder GuardLoop() {
    ClipBuilder clip(0.8f, true);
    clip.Sample(8, [](float phase) { return Guard(std::sin(kTwoPi * phase)); });
    return clip;
}

/// A walking or running loop in guard (no root motion: the navigation agent moves the body).
ClipBuilder Advance(float length, float swing, float knee, float lean) {
    ClipBuilder clip(length, true);
    clip.Sample(12, [=](float phase) {
        const float right = std::cos(kTwoPi * phase);
        const float liftRight = std::max(0.0f, -std::sin(kTwoPi * phase));
        const float liftLeft = std::max(0.0f, std::sin(kTwoPi * phase));
        BodyPose pose;
        pose.Torso(lean, lean * 0.5f, -6 * right)
            .Head(-lean)
            .Leg(Side::Right, swing * right, 8 + knee * liftRight)
            .Leg(Side::Left, -swing * right, 8 + knee * liftLeft)
            .Arm(Side::Left, 80, 55 + 15 * right, 110)
            .Arm(Side::Right, 80, 55 - 15 * right, 110);
        return pose;
    });
    return clip;
}

/// A punch with `side`'s hand: wind up, strike at 40 % of the clip, recover to guard. `rise` lifts the fist
/// (an uppercut), `sweep` swings it round from the side (a hook).
ClipBuilder Punch(Side side, float length, float rise, float sweep) {
    BodyPose wind = Guard(0);
    wind.Torso(6, 4, side == Side::Right ? 25 : -25).Arm(side, 88, 35, 140);
    BodyPose strike = Guard(0);
    strike.Torso(14, 8, side == Side::Right ? -30 : 30)
        .Arm(side, 90 - rise, 95 - sweep, 10 + sweep * 0.8f)
        .Leg(side == Side::Right ? Side::Left : Side::Right, 22, 20, 4);
    ClipBuilder clip(length, false);
    clip.Pose(0.0f, Guard(0)).Pose(length * 0.2f, wind).Pose(length * 0.4f, strike).Pose(length * 0.55f, strike);
    clip.Pose(length, Guard(0));
    return clip;
}

/// A kick with `side`'s foot: the knee comes up, the leg snaps out at `height` degrees, and back down.
ClipBuilder Kick(Side side, float length, float height) {
    const Side standing = Other(side);
    BodyPose chamber = Guard(0);
    chamber.Torso(-4, -6, 0).Leg(side, height * 0.8f, 100).Leg(standing, 0, 12);
    BodyPose strike = Guard(0);
    strike.Torso(-14, -10, side == Side::Right ? -15 : 15).Leg(side, height, 5).Leg(standing, -5, 10);
    strike.Arm(Side::Left, 70, 30, 90).Arm(Side::Right, 70, 30, 90);
    ClipBuilder clip(length, false);
    clip.Pose(0.0f, Guard(0))
        .Pose(length * 0.25f, chamber)
        .Pose(length * 0.45f, strike)
        .Pose(length * 0.6f, strike)
        .Pose(length * 0.8f, chamber)
        .Pose(length, Guard(0));
    return clip;
}

/// Struck: the head and chest snap away (`twist` turns the chest, `back` leans it back), then recover.
ClipBuilder Flinch(float length, float twist, float back, float doubleOver) {
    BodyPose struck = Guard(0);
    struck.Torso(-back + doubleOver, -back * 0.6f + doubleOver, twist)
        .Head(-back * 0.8f + doubleOver * 0.5f)
        .Arm(Side::Left, 60, 40, 70)
        .Arm(Side::Right, 60, 40, 70)
        .Leg(Side::Left, 5, 25, 6)
        .Leg(Side::Right, -15, 25, 6);
    ClipBuilder clip(length, false);
    clip.Pose(0.0f, Guard(0)).Pose(length * 0.2f, struck).Pose(length * 0.5f, struck).Pose(length, Guard(0));
    return clip;
}

/// Knocked out to the left: the body spins and topples over its left side onto the ground and lies there.
ClipBuilder KnockOutLeft() {
    BodyPose hit = Guard(0);
    hit.Torso(-10, -15, 35).Head(20).Arm(Side::Left, 20, 10, 20).Arm(Side::Right, 40, 60, 40);
    BodyPose falling;
    falling.Torso(-5, -5, 20).Head(10).Arm(Side::Left, 0, 0, 10).Arm(Side::Right, 30, 30, 30);
    falling.Leg(Side::Left, 20, 30, 5).Leg(Side::Right, 10, 20, 15);
    BodyPose lying;
    lying.Torso(0, 0, 10).Head(5).Arm(Side::Left, -20, 10, 10).Arm(Side::Right, 60, 30, 40);
    lying.Leg(Side::Left, 30, 60, 5).Leg(Side::Right, 10, 20, 10);
    ClipBuilder clip(1.4f, false);
    clip.Pose(0.0f, Guard(0)).Pose(0.2f, hit).Pose(0.6f, falling).Pose(0.95f, lying).Pose(1.4f, lying);
    // Positive roll tips the body over to its left.
    clip.RootRotation(0.0f, {})
        .RootRotation(0.2f, {0, -30, 5})
        .RootRotation(0.75f, {0, -60, 85})
        .RootRotation(0.85f, {0, -60, 92})
        .RootRotation(0.95f, {0, -60, 90});
    clip.RootPosition(0.0f, 0, 0, 0).RootPosition(0.75f, -0.3f, 0.1f, 0).RootPosition(0.95f, -0.35f, 0.14f, 0);
    return clip;
}

// The chasing fighter strikes with its right hand only (that hand carries its hit box): an overhand haymaker or
// a lunging straight, chosen at random.

ClipBuilder Haymaker() {
    BodyPose wind = Guard(0);
    wind.Torso(0, -5, 40).Arm(Side::Right, 10, -40, 60);
    // The fist comes over and ends straight out in front, driven by the shoulder: it lands at arm's length.
    BodyPose strike = Guard(0);
    strike.Torso(25, 15, -30).Arm(Side::Right, 75, 92, 12).Leg(Side::Left, 25, 25, 4);
    ClipBuilder clip(0.6f, false);
    clip.Pose(0.0f, Guard(0)).Pose(0.18f, wind).Pose(0.32f, strike).Pose(0.42f, strike).Pose(0.6f, Guard(0));
    return clip;
}

ClipBuilder Lunge() {
    BodyPose load = Guard(0);
    load.Torso(4, 2, 25).Arm(Side::Right, 88, 30, 130).Leg(Side::Left, 20, 30, 4);
    BodyPose strike = Guard(0);
    strike.Torso(30, 12, -25).Arm(Side::Right, 86, 95, 5).Leg(Side::Left, 35, 30, 4).Leg(Side::Right, -25, 10, 4);
    ClipBuilder clip(0.6f, false);
    clip.Pose(0.0f, Guard(0)).Pose(0.15f, load).Pose(0.3f, strike).Pose(0.42f, strike).Pose(0.6f, Guard(0));
    return clip;
}

/// The shooter: both arms out in front holding a gun, the chest square to the target.
BodyPose Aim(float recoil) {
    BodyPose pose;
    pose.Torso(4 - recoil * 3, 2 - recoil * 4)
        .Head(4)
        .Leg(Side::Left, 12, 8, 6)
        .Leg(Side::Right, -8, 8, 6)
        .Arm(Side::Right, 90 - recoil * 12, 88 + recoil * 12, 4 + recoil * 10)
        .Arm(Side::Left, 86, 80, 25);
    return pose;
}

BodyPose ShooterIdle(float breath) {
    BodyPose pose;
    pose.Torso(1, -breath).Head(breath).Leg(Side::Left, 4, 4, 4).Leg(Side::Right, -4, 4, 4);
    pose.Arm(Side::Right, 75, 25, 45).Arm(Side::Left, 80, 5, 15);
    return pose;
}

ClipBuilder ShooterIdleLoop() {
    ClipBuilder clip(3.0f, true);
    clip.Sample(12, [](float phase) { return ShooterIdle(std::sin(kTwoPi * phase)); });
    return clip;
}

/// Aimed fire: a kick of recoil at the start of every shot.
ClipBuilder ShootLoop() {
    ClipBuilder clip(0.6f, true);
    clip.Pose(0.0f, Aim(0)).Pose(0.06f, Aim(1)).Pose(0.25f, Aim(0.1f)).Pose(0.6f, Aim(0));
    return clip;
}

ClipBuilder ShooterHit() {
    BodyPose struck = Aim(0);
    struck.Torso(-15, -10, 20).Head(-15).Arm(Side::Right, 60, 40, 40).Leg(Side::Left, 0, 25, 6);
    ClipBuilder clip(0.5f, false);
    clip.Pose(0.0f, Aim(0)).Pose(0.12f, struck).Pose(0.5f, Aim(0));
    return clip;
}

/// Shot down: the knees give, the body falls backward and lies on its back.
ClipBuilder ShooterDead() {
    BodyPose buckle;
    buckle.Torso(-10, -10).Head(15).Arm(Side::Right, 30, 40, 30).Arm(Side::Left, 30, 30, 30);
    buckle.Leg(Side::Left, 20, 40).Leg(Side::Right, 10, 35);
    BodyPose lying;
    lying.Torso(0, 0).Head(-5).Arm(Side::Left, 10, -10, 10).Arm(Side::Right, 20, -5, 20);
    lying.Leg(Side::Left, 20, 30, 8).Leg(Side::Right, 5, 10, 8);
    ClipBuilder clip(1.2f, false);
    clip.Pose(0.0f, Aim(0)).Pose(0.3f, buckle).Pose(0.85f, lying).Pose(1.2f, lying);
    clip.RootRotation(0.0f, {})
        .RootRotation(0.3f, {-10, 0, 0})
        .RootRotation(0.75f, {-88, 0, 0})
        .RootRotation(0.85f, {-90, 0, 0});
    clip.RootPosition(0.0f, 0, 0, 0).RootPosition(0.75f, 0, 0.1f, -0.2f).RootPosition(0.85f, 0, 0.12f, -0.25f);
    return clip;
}

}  // namespace

std::vector<NamedClip> EnemyClips() {
    return {
        {"enemy_guard", GuardLoop()},
        {"enemy_walk", Advance(1.0f, 22, 40, 8)},
        {"enemy_run", Advance(0.65f, 38, 80, 16)},
        {"enemy_jab_right", Punch(Side::Right, 0.6f, 0, 0)},
        {"enemy_cross_right", Punch(Side::Right, 0.7f, 10, 10)},
        {"enemy_uppercut_right", Punch(Side::Right, 0.8f, 45, 20)},
        {"enemy_jab_left", Punch(Side::Left, 0.6f, 0, 0)},
        {"enemy_hook_left", Punch(Side::Left, 0.75f, 5, 45)},
        {"enemy_uppercut_left", Punch(Side::Left, 0.8f, 45, 20)},
        {"enemy_kick_high_right", Kick(Side::Right, 0.9f, 95)},
        {"enemy_kick_front_right", Kick(Side::Right, 0.8f, 60)},
        {"enemy_hit_head_left", Flinch(0.5f, 35, 12, 0)},
        {"enemy_hit_head_right", Flinch(0.5f, -35, 12, 0)},
        {"enemy_hit_head_back", Flinch(0.55f, 0, 30, 0)},
        {"enemy_hit_body", Flinch(0.6f, 0, 0, 35)},
        {"enemy_hit_weak", Flinch(0.35f, 10, 15, 0)},
        {"KB_HighKO_L", KnockOutLeft()},
        {"gangster_haymaker", Haymaker()},
        {"gangster_lunge", Lunge()},
        {"shooter_idle", ShooterIdleLoop()},
        {"shooter_shoot", ShootLoop()},
        {"shooter_hit", ShooterHit()},
        {"shooter_dead", ShooterDead()},
    };
}

}  // namespace clipgen
