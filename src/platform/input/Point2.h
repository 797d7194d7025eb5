#pragma once
// A 2-component float value: screen positions and sizes in pixels (origin top-left, y grows downwards),
// anchors and pivots as fractions of a rectangle, stick deflections.

namespace sky {

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point2 operator+(const Point2& o) const { return {x + o.x, y + o.y}; }
    constexpr Point2 operator-(const Point2& o) const { return {x - o.x, y - o.y}; }
    constexpr Point2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Point2&) const = default;
};

}  // namespace sky
