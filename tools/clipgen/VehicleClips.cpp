#include "VehicleClips.h"

namespace clipgen {

namespace {

/// Sitting with the thighs level and the shins down; the hands at the wheel (car) or the bars (bike).
BodyPose Seated(float thigh, float knee, float armForward, float elbow, float lean = -4.0f) {
    BodyPose pose = Standing(0.0f);
    pose.Torso(lean, lean * 0.5f)
        .Leg(Side::Left, thigh, knee, 4)
        .Leg(Side::Right, thigh, knee, 4)
        .Arm(Side::Left, 70, armForward, elbow)
        .Arm(Side::Right, 70, armForward, elbow);
    return pose;
}

const BodyPose kCarSeat = Seated(85, 95, 60, 35);
const BodyPose kBikeSeat = Seated(55, 80, 75, 20, 18);

/// Standing, the right arm reaching forward by `reach` degrees with the elbow bent by `elbow`.
BodyPose Reaching(float reach, float elbow, float lean) {
    BodyPose pose = Standing(0.0f);
    pose.Torso(lean, lean * 0.5f).Arm(Side::Right, 85, reach, elbow);
    return pose;
}

/// Half way in or out: stooped, one leg lifted over the sill.
BodyPose Stooped(float legLift) {
    BodyPose pose = Standing(0.0f);
    pose.Torso(35, 15, 20)
        .Head(-15)
        .Leg(Side::Left, legLift, legLift * 1.1f, 10)
        .Leg(Side::Right, 25, 40)
        .Arm(Side::Left, 80, 50, 30)
        .Arm(Side::Right, 75, 30, 20);
    return pose;
}

/// One leg swung over the saddle.
BodyPose Astride(float swing) {
    BodyPose pose = Standing(0.0f);
    pose.Torso(15, 8).Leg(Side::Right, 30, 40, swing).Arm(Side::Left, 75, 60, 20).Arm(Side::Right, 75, 60, 20);
    return pose;
}

/// A seated loop with a slight sway of the torso.
ClipBuilder SeatedLoop(const BodyPose& seat, float length) {
    ClipBuilder clip(length, true);
    BodyPose swayed = seat;
    swayed.Torso(-2.0f, -1.0f, 3.0f);
    clip.Pose(0.0f, seat).Pose(length * 0.5f, swayed).Pose(length, seat);
    return clip;
}

}  // namespace

std::vector<NamedClip> VehicleClips() {
    const BodyPose stand = Standing(0.0f);
    return {
        // CarStatus 1: the hand to the handle, the door pulled open.
        {"car_open_door", OneShot(0.9f, {{0.0f, stand}, {0.35f, Reaching(70, 20, 8)}, {0.6f, Reaching(55, 60, 4)},
                                         {0.9f, Reaching(40, 70, 2)}})},
        // CarStatus 2: stoop, a leg over the sill, down into the seat.
        {"car_climb_in", OneShot(1.2f, {{0.0f, stand}, {0.4f, Stooped(50)}, {0.8f, Stooped(80)}, {1.2f, kCarSeat}})},
        // CarStatus 3: the left hand reaches out and pulls the door to.
        {"car_roll_door",
         OneShot(0.8f, {{0.0f, kCarSeat}, {0.35f, Seated(85, 95, 40, 10, 10)}, {0.8f, kCarSeat}})},
        // CarStatus 4: at the wheel.
        {"car_sit", SeatedLoop(kCarSeat, 2.0f)},
        // CarStatus 5: up out of the seat, a leg out first.
        {"car_get_out", OneShot(1.2f, {{0.0f, kCarSeat}, {0.4f, Stooped(80)}, {0.8f, Stooped(45)}, {1.2f, stand}})},
        // CarStatus 6: a push to shut the door.
        {"car_close_door", OneShot(1.2f, {{0.0f, stand}, {0.3f, Reaching(60, 50, 5)}, {0.6f, Reaching(75, 5, 12)},
                                          {1.2f, stand}})},
        // BikeStatus 1: a leg swung over the saddle, down onto it.
        {"bike_get_on", OneShot(1.2f, {{0.0f, stand}, {0.4f, Astride(45)}, {0.8f, Astride(15)}, {1.2f, kBikeSeat}})},
        // BikeStatus 2: riding.
        {"bike_sit", SeatedLoop(kBikeSeat, 2.0f)},
        // BikeStatus 3: the leg back over, standing beside the bike.
        {"bike_get_off", OneShot(1.0f, {{0.0f, kBikeSeat}, {0.4f, Astride(40)}, {1.0f, stand}})},
    };
}

}  // namespace clipgen
