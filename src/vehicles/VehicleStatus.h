#pragma once
// Who drives a vehicle: nobody with the engine off or on, its traffic driver, or the player.

#include <utility>

#include "platform/scene/FieldCodec.h"

namespace skyline {

enum class VehicleStatus { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

}  // namespace skyline

/// Content and dump names of the vehicle states.
template <>
struct sky::EnumNames<skyline::VehicleStatus> {
    static constexpr std::pair<skyline::VehicleStatus, const char*> kValues[] = {
        {skyline::VehicleStatus::EmptyOff, "EmptyOff"},
        {skyline::VehicleStatus::EmptyOn, "EmptyOn"},
        {skyline::VehicleStatus::AI, "AI"},
        {skyline::VehicleStatus::Player, "Player"}};
};
