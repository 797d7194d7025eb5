/*
 * Computes the outline of a partly filled rectangle, with y growing downwards. Radial puts down
 * the centre, the top middle, the corners already swept and the point where the sweep stops,
 * taking the border points from EdgePoint. Horizontal only scales the width.
 */
#include "platform/ui/FillShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Mathf.h"

namespace sky {

namespace {

constexpr float kTurn = 2.0f * Mathf::kPi;

// Where the ray from the centre at `angle` (radians clockwise from straight up) leaves the rectangle.
Point2 EdgePoint(const ScreenRect& rect, float angle) {
    const float dx = std::sin(angle);
    const float dy = -std::cos(angle);
    const float halfW = rect.width * 0.5f;
    const float halfH = rect.height * 0.5f;
    // The distance along the ray to a vertical side, and below it to a horizontal one; the nearer
    // side is where the ray leaves. A component near zero never reaches its sides, and infinity
    // keeps it out of the minimum without dividing by zero.
    const float tx = std::abs(dx) > 1e-6f ? halfW / std::abs(dx) : std::numeric_limits<float>::infinity();
    const float ty = std::abs(dy) > 1e-6f ? halfH / std::abs(dy) : std::numeric_limits<float>::infinity();
    const float t = std::min(tx, ty);
    const Point2 centre = rect.Center();
    return {centre.x + dx * t, centre.y + dy * t};
}

}  // namespace

int FillShape::Radial(const ScreenRect& rect, float amount, Points& out) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
        return 0;
    const float end = amount * kTurn;
    // Angles of the corners, clockwise from up: top right, bottom right, bottom left, top left.
    const float toCorner = std::atan2(rect.width, rect.height);
    const std::array<float, 4> corners = {toCorner, Mathf::kPi - toCorner, Mathf::kPi + toCorner,
                                          kTurn - toCorner};
    const std::array<Point2, 4> cornerPoints = {Point2{rect.x + rect.width, rect.y},
                                                Point2{rect.x + rect.width, rect.y + rect.height},
                                                Point2{rect.x, rect.y + rect.height}, Point2{rect.x, rect.y}};
    int count = 0;
    out[count++] = rect.Center();
    out[count++] = EdgePoint(rect, 0.0f);
    // On a square the corners lie at 45, 135, 225 and 315 degrees, so half a turn passes two and
    // gives five points. The strict comparison leaves a corner exactly at the end to the closing
    // EdgePoint, and a full turn fills all seven places.
    for (size_t i = 0; i < corners.size() && corners[i] < end; ++i)
        out[count++] = cornerPoints[i];
    out[count++] = EdgePoint(rect, end);
    return count;
}

ScreenRect FillShape::Horizontal(const ScreenRect& rect, float amount) {
    return {rect.x, rect.y, rect.width * Mathf::Clamp01(amount), rect.height};
}

}  // namespace sky
