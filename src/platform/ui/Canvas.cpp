/*
 * Names the canvas's content fields with the ranges they accept, turns a screen size into a scale,
 * and joins or leaves the world's UiSystem as the component is enabled or disabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiSystem.h"

namespace sky {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::m_sortOrder);
    t.Field(
        "referenceResolution", &Canvas::m_referenceResolution,
        [](const Point2& p) { return p.x > 0 && p.y > 0; },
        "a reference resolution above 0 in both directions");
    t.Field(
        "matchWidthOrHeight", &Canvas::m_matchWidthOrHeight, [](float m) { return m >= 0 && m <= 1; },
        "a number in 0..1");
    t.Field("navigation", &Canvas::m_navigation);
    t.Field("scalableText", &Canvas::m_scalableText);
}

float Canvas::ScaleFor(Point2 screen) const {
    // Blending logarithms lets opposite ratios cancel: 2560 x 360 against 1280 x 720 gives 1 and
    // -1, so a match of 0.5 yields a scale of 1, where a plain average would yield 1.25.
    const float byWidth = std::log2(screen.x / m_referenceResolution.x);
    const float byHeight = std::log2(screen.y / m_referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * m_matchWidthOrHeight);
}

void Canvas::OnEnable() {
    GetWorld().System<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    GetWorld().System<UiSystem>().RemoveCanvas(*this);
}

}  // namespace sky
