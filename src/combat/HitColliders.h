#pragma once
// Which limb strikes: the hit box an attack arms. The numbers are stored in scenes: never renumber.

#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace skyline {

enum class HitColliders : int32_t {
    None = 0,
    Right_Hand = 1,
    Left_Hand = 2,
    Right_Foot = 3,
    Left_Foot = 4,
};

}  // namespace skyline

template <>
struct sky::EnumNames<skyline::HitColliders> {
    using C = skyline::HitColliders;
    static constexpr std::pair<C, const char*> kValues[] = {
        {C::None, "None"},
        {C::Right_Hand, "Right_Hand"},
        {C::Left_Hand, "Left_Hand"},
        {C::Right_Foot, "Right_Foot"},
        {C::Left_Foot, "Left_Foot"},
    };
};
