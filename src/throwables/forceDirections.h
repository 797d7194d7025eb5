#pragma once
// Which way a pushing explosion throws what it strikes. The numbers are stored in scenes: never renumber.

#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace skyline {

enum class forceDirections : int32_t {
    Forward = 0,     ///< outwards, horizontally away from the blast
    Up = 1,          ///< straight up the explosion's own up axis
    Forward_Up = 2,  ///< outwards, with half as much lift
};

}  // namespace skyline

template <>
struct sky::EnumNames<skyline::forceDirections> {
    using D = skyline::forceDirections;
    static constexpr std::pair<D, const char*> kValues[] = {
        {D::Forward, "Forward"},
        {D::Up, "Up"},
        {D::Forward_Up, "Forward_Up"},
    };
};
