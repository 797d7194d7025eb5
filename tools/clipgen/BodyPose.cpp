#include "BodyPose.h"

namespace clipgen {

namespace {

const char* Prefix(Side side) {
    return side == Side::Left ? "Left" : "Right";
}

/// The right side mirrors the left across the body's middle plane: yaw and roll change sign.
float Mirror(Side side, float angle) {
    return side == Side::Left ? angle : -angle;
}

}  // namespace

BodyPose& BodyPose::Hips(float pitch, float yaw, float roll) {
    Set("Hips", {pitch, yaw, roll});
    return *this;
}

BodyPose& BodyPose::Torso(float spineLean, float chestLean, float twist) {
    Set("Spine", {spineLean, twist * 0.5f, 0.0f});
    Set("Chest", {chestLean, twist * 0.5f, 0.0f});
    return *this;
}

BodyPose& BodyPose::Head(float neckNod, float headNod) {
    Set("Neck", {neckNod, 0.0f, 0.0f});
    Set("Head", {headNod, 0.0f, 0.0f});
    return *this;
}

BodyPose& BodyPose::Leg(Side side, float forward, float knee, float spread) {
    const std::string prefix = Prefix(side);
    // A leg hangs down, so swinging it forward is a negative pitch; spreading the left leg out is a negative
    // roll.
    Set(prefix + "UpperLeg", {-forward, 0.0f, Mirror(side, -spread)});
    Set(prefix + "LowerLeg", {knee, 0.0f, 0.0f});
    // The foot stays level with the ground as thigh and shin turn.
    Set(prefix + "Foot", {forward - knee, 0.0f, 0.0f});
    return *this;
}

BodyPose& BodyPose::Arm(Side side, float lowered, float forward, float elbow) {
    const std::string prefix = Prefix(side);
    Set(prefix + "UpperArm", {-forward, 0.0f, Mirror(side, lowered)});
    // The forearm points along the arm (−x on the left); bending it forward is a yaw toward +z.
    Set(prefix + "LowerArm", {0.0f, Mirror(side, elbow), 0.0f});
    return *this;
}

}  // namespace clipgen
