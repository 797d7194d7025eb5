/*
 * A plain colour value, opaque white by default; multiplication works per component, alpha
 * included, and does not clamp.
 */
#pragma once
// Linear RGBA colour, components 0..1.

#include "platform/core/Mathf.h"

namespace sky {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color& o) const = default;
    // Clamping t keeps the result between x and y: from 0.2 to 0.6, t = 0.5 gives 0.4 and t = 3
    // gives 0.6.
    static Color Lerp(const Color& x, const Color& y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace sky
