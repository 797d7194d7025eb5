#pragma once
// How the hero body is steered: camera-relative running, heading that follows the camera, or the wall crawl.

#include <utility>

#include "platform/scene/FieldCodec.h"

namespace skyline {

enum class CharacterCameraMode {
    Adventure = 0,  ///< camera-relative stick; the hero turns toward the stick direction
    Standard = 1,   ///< the heading follows the camera's; the stick's forward axis drives the run
    Crawller = 2,   ///< on a wall, ledge or roof, crawling over the surface
};

}  // namespace skyline

/// Content and dump names of the modes.
template <>
struct sky::EnumNames<skyline::CharacterCameraMode> {
    static constexpr std::pair<skyline::CharacterCameraMode, const char*> kValues[] = {
        {skyline::CharacterCameraMode::Adventure, "Adventure"},
        {skyline::CharacterCameraMode::Standard, "Standard"},
        {skyline::CharacterCameraMode::Crawller, "Crawller"}};
};
