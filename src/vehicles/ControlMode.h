#pragma once
// The process-wide input control mode: which family of controls the hero and its camera read.

#include <utility>

#include "platform/scene/FieldCodec.h"

namespace skyline {

/// simple reads the keyboard, mouse and game pad axes; touch reads the on-screen controls.
enum class ControlMode { simple = 1, touch = 2 };

}  // namespace skyline

/// Content and dump names of the control modes.
template <>
struct sky::EnumNames<skyline::ControlMode> {
    static constexpr std::pair<skyline::ControlMode, const char*> kValues[] = {
        {skyline::ControlMode::simple, "simple"}, {skyline::ControlMode::touch, "touch"}};
};
