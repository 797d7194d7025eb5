#pragma once
// The outline of a radially filled rectangle: the part swept clockwise from the top centre (as seen on the
// screen, y down) by `amount` of a full turn. The sweep is by angle, so a quarter turn covers exactly the top
// right quarter of any rectangle. Drawn as a fan around the centre (the shape is star-shaped, not convex).

#include <array>

#include "platform/input/Point2.h"
#include "platform/input/ScreenRect.h"

namespace sky {

class FillShape {
public:
    /// Centre, start, every corner swept, end.
    static constexpr int kMaxPoints = 7;
    using Points = std::array<Point2, kMaxPoints>;

    /// Writes the fan (centre first, then the boundary in clockwise order) and returns its point count;
    /// 0 when nothing is filled. `amount` is clamped to 0..1.
    static int Radial(const ScreenRect& rect, float amount, Points& out);
    /// The left part of the rectangle, `amount` (clamped to 0..1) of its width.
    static ScreenRect Horizontal(const ScreenRect& rect, float amount);
};

}  // namespace sky
