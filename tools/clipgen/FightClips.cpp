#include "FightClips.h"

#include <cmath>

namespace clipgen {

namespace {

/// Fists up by the chin, elbows in, knees soft, the left side leading a little.
BodyPose Guard() {
    BodyPose pose;
    pose.Torso(6, 4, -8).Head(-4);
    pose.Arm(Side::Left, 80, 55, 120).Arm(Side::Right, 82, 45, 130);
    pose.Leg(Side::Left, 12, 14, 4).Leg(Side::Right, -6, 10, 4);
    return pose;
}

/// A punch: the body turns into it (twist, positive toward the right), the striking arm reaches out at
/// `reach` (arm lowering, forward swing and elbow at the moment of impact) and comes back to the guard.
struct Punch {
    Side side;
    float length;    ///< seconds
    float windUp;    ///< fraction of the length at the end of the wind-up
    float strike;    ///< fraction at full extension
    float hold;      ///< fraction at which the recovery begins
    float twist;     ///< chest twist at the strike
    float lean;      ///< spine lean at the strike
    float lowered;   ///< striking arm at the strike: lowered from the T-pose
    float forward;   ///< ... swung forward
    float elbow;     ///< ... elbow bend
    float cockBack;  ///< the striking fist's forward swing during the wind-up
};

ClipBuilder Throw(const Punch& p) {
    const Side other = p.side == Side::Left ? Side::Right : Side::Left;
    const float away = p.side == Side::Left ? 1.0f : -1.0f;  // twist that loads the striking side
    BodyPose windUp = Guard();
    windUp.Torso(4, 2, -8 + away * 0.5f * std::abs(p.twist)).Arm(p.side, 82, p.cockBack, 135);
    BodyPose strike = Guard();
    strike.Torso(p.lean, p.lean * 0.6f, p.twist).Head(-6);
    strike.Arm(p.side, p.lowered, p.forward, p.elbow).Arm(other, 80, 60, 125);
    strike.Leg(p.side, 4, 18, 4).Leg(other, 10, 14, 4);
    BodyPose recover = Guard();
    ClipBuilder clip(p.length, false);
    clip.Pose(0.0f, Guard())
        .Pose(p.windUp * p.length, windUp)
        .Pose(p.strike * p.length, strike)
        .Pose(p.hold * p.length, strike)
        .Pose(p.length, recover);
    return clip;
}

/// A kick: the knee chambers, the leg snaps out to `extended` and folds back before the foot comes down.
struct Kick {
    Side side;
    float length;
    float forward;  ///< thigh swing at full extension
    float spread;   ///< thigh out to the side (a roundhouse)
    float hipsYaw;  ///< the body turns over the standing leg (positive right)
    float lean;     ///< spine lean at full extension (negative back)
};

ClipBuilder KickClip(const Kick& k) {
    const Side standing = k.side == Side::Left ? Side::Right : Side::Left;
    BodyPose chamber = Guard();
    chamber.Hips(0, k.hipsYaw * 0.5f).Torso(k.lean * 0.5f, 0, 0);
    chamber.Leg(k.side, k.forward * 0.8f, 110, k.spread * 0.7f).Leg(standing, 4, 18, 2);
    BodyPose extended = chamber;
    extended.Hips(0, k.hipsYaw).Torso(k.lean, k.lean * 0.5f, 0).Head(8);
    extended.Leg(k.side, k.forward, 4, k.spread).Leg(standing, 0, 12, 2);
    extended.Arm(k.side, 60, -20, 40).Arm(standing, 75, 50, 110);
    BodyPose folded = chamber;
    folded.Leg(k.side, k.forward * 0.6f, 100, k.spread * 0.5f);
    ClipBuilder clip(k.length, false);
    clip.Pose(0.0f, Guard())
        .Pose(0.22f * k.length, chamber)
        .Pose(0.40f * k.length, extended)
        .Pose(0.52f * k.length, extended)
        .Pose(0.70f * k.length, folded)
        .Pose(k.length, Guard());
    return clip;
}

/// The web throw: the right hand draws back past the ear and flicks out at shoulder height, wrist first;
/// the projectile leaves at 0.6 of it.
ClipBuilder WebThrow() {
    BodyPose ready = Guard();
    BodyPose drawn = Guard();
    drawn.Torso(0, -4, 22).Arm(Side::Right, 40, -35, 95);
    BodyPose flick = Guard();
    flick.Torso(8, 6, -18).Arm(Side::Right, 88, 92, 0).Arm(Side::Left, 80, 20, 120);
    ClipBuilder clip(0.8f, false);
    clip.Pose(0.0f, ready).Pose(0.3f, drawn).Pose(0.5f, flick).Pose(0.62f, flick).Pose(0.8f, Guard());
    return clip;
}

/// A stagger: the blow drives the head and chest back (and turned by `turn`), the arms fly loose, then the
/// body gathers itself.
ClipBuilder Stagger(float length, float recoil, float turn) {
    BodyPose hit = Guard();
    hit.Torso(-recoil * 0.6f, -recoil, turn).Head(-recoil * 0.8f, -10);
    hit.Arm(Side::Left, 60, 30, 50).Arm(Side::Right, 60, 30, 50);
    hit.Leg(Side::Left, 18, 25, 5).Leg(Side::Right, -10, 20, 5);
    BodyPose gather = Guard();
    gather.Torso(-recoil * 0.2f, -recoil * 0.3f, turn * 0.3f);
    ClipBuilder clip(length, false);
    clip.Pose(0.0f, Guard()).Pose(0.12f * length, hit).Pose(0.5f * length, gather).Pose(length, Guard());
    return clip;
}

/// The training dummy's stance: a fighter's guard, swaying a little.
ClipBuilder DummyStance() {
    ClipBuilder clip(2.0f, true);
    clip.Sample(8, [](float phase) {
        BodyPose pose = Guard();
        const float sway = 3.0f * std::sin(6.2831853f * phase);
        pose.Torso(6 + sway, 4, -8 + sway);
        return pose;
    });
    return clip;
}

}  // namespace

std::vector<NamedClip> FightClips() {
    return {
        {"punch_jab_left", Throw({Side::Left, 0.45f, 0.18f, 0.38f, 0.5f, 18, 8, 90, 90, 0, 35})},
        {"punch_cross_right", Throw({Side::Right, 0.55f, 0.22f, 0.42f, 0.52f, -38, 12, 90, 92, 0, 25})},
        {"punch_hook_left", Throw({Side::Left, 0.6f, 0.25f, 0.45f, 0.55f, 45, 6, 10, 45, 95, 20})},
        {"punch_upper_right", Throw({Side::Right, 0.6f, 0.25f, 0.45f, 0.55f, -25, 4, 88, 112, 60, -5})},
        {"kick_front_right", KickClip({Side::Right, 0.75f, 85, 0, 0, -12})},
        {"kick_round_right", KickClip({Side::Right, 0.85f, 70, 55, -60, -18})},
        {"kick_high_left", KickClip({Side::Left, 0.8f, 100, 15, 20, -20})},
        {"web_throw", WebThrow()},
        {"stagger_high_front", Stagger(0.6f, 22, 0)},
        {"stagger_left", Stagger(0.6f, 14, -30)},
        {"stagger_right", Stagger(0.6f, 14, 30)},
        {"stagger_gut", Stagger(0.7f, -25, 0)},
        {"dummy_stance", DummyStance()},
    };
}

}  // namespace clipgen
