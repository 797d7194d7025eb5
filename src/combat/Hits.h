#pragma once
// The kinds of blow of hand-to-hand fighting. Attack records name the blow they deliver, reaction records the
// blow they answer. The numbers are stored in scenes: never renumber.

#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace skyline {

enum class Hits : int32_t {
    None = 0,
    Head_Right_Punch = 1,
    Head_Left_Punch = 2,
    Head_Right_Kick = 3,
    Head_Left_Kick = 4,
    Left_Jab = 5,
    Right_Jab = 6,
    Right_Hook = 7,
    Left_Hook = 8,
    Right_Cross = 9,
    Left_Cross = 10,
    Right_Uppercut = 11,
    Left_Uppercut = 12,
    Right_Kick_High = 13,
    Right_Kick_Straight = 14,
};

}  // namespace skyline

template <>
struct sky::EnumNames<skyline::Hits> {
    using H = skyline::Hits;
    static constexpr std::pair<H, const char*> kValues[] = {
        {H::None, "None"},
        {H::Head_Right_Punch, "Head_Right_Punch"},
        {H::Head_Left_Punch, "Head_Left_Punch"},
        {H::Head_Right_Kick, "Head_Right_Kick"},
        {H::Head_Left_Kick, "Head_Left_Kick"},
        {H::Left_Jab, "Left_Jab"},
        {H::Right_Jab, "Right_Jab"},
        {H::Right_Hook, "Right_Hook"},
        {H::Left_Hook, "Left_Hook"},
        {H::Right_Cross, "Right_Cross"},
        {H::Left_Cross, "Left_Cross"},
        {H::Right_Uppercut, "Right_Uppercut"},
        {H::Left_Uppercut, "Left_Uppercut"},
        {H::Right_Kick_High, "Right_Kick_High"},
        {H::Right_Kick_Straight, "Right_Kick_Straight"},
    };
};
