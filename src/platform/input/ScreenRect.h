#pragma once
// An axis-aligned rectangle on the screen, in pixels (origin top-left, y grows downwards).

#include "platform/input/Point2.h"

namespace sky {

struct ScreenRect {
    float x = 0.0f;  ///< left edge
    float y = 0.0f;  ///< top edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr Point2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Left and top edges inside, right and bottom outside, so neighbouring rectangles never both contain a
    /// point.
    constexpr bool Contains(Point2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace sky
