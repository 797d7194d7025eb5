// Radial and horizontal fill shapes: how much of the rectangle they cover and where.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/FillShape.h"

namespace sky {
namespace {

// Area of the fan by the shoelace formula over its boundary (centre included).
float FanArea(const FillShape::Points& points, int count) {
    // Sums the cross product of each edge and halves it. The modulo joins the last point back to
    // the first, and the absolute value makes the result independent of the winding direction.
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Point2 a = points[static_cast<size_t>(i)];
        const Point2 b = points[static_cast<size_t>((i + 1) % count)];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

TEST(FillShapeTest, RadialCoversTheSweptShareOfTheRectangle) {
    struct Case {
        ScreenRect rect;
        float amount;
        float share;
    };
    // Quarter steps end on the rectangle's own axes, so share equals amount whatever its
    // proportions. The 0.125 case uses a square, where 45 degrees ends exactly on the corner: a
    // triangle of 50 x 50 / 2 = 1250 out of 10000.
    const Case cases[] = {
        {{0, 0, 100, 100}, 0.25f, 0.25f},   {{0, 0, 100, 100}, 0.5f, 0.5f},
        {{0, 0, 100, 100}, 0.75f, 0.75f},   {{0, 0, 100, 100}, 1.0f, 1.0f},
        {{10, 20, 300, 60}, 0.25f, 0.25f},  {{10, 20, 300, 60}, 0.5f, 0.5f},
        {{0, 0, 100, 100}, 0.125f, 0.125f}, {{0, 0, 100, 100}, 2.0f, 1.0f},  // clamped
    };
    for (const Case& c : cases) {
        FillShape::Points points;
        const int count = FillShape::Radial(c.rect, c.amount, points);
        // Fewer than three points enclose no area.
        ASSERT_GE(count, 3);
        EXPECT_NEAR(FanArea(points, count) / (c.rect.width * c.rect.height), c.share, 1e-3f)
            << "amount " << c.amount << " on " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(FillShapeTest, RadialStartsAtTheTopCentreAndTurnsClockwise) {
    FillShape::Points points;
    // The corner has to be a point of its own. Without it the shape would be a triangle of 100 x
    // 50 / 2 = 2500, half of the 5000 that a quarter of 200 x 100 needs.
    const int count = FillShape::Radial({0, 0, 200, 100}, 0.25f, points);
    ASSERT_EQ(count, 4);  // centre, top centre, top-right corner, right centre
    EXPECT_NEAR(points[0].x, 100, 1e-3f);
    EXPECT_NEAR(points[0].y, 50, 1e-3f);
    EXPECT_NEAR(points[1].x, 100, 1e-3f);
    EXPECT_NEAR(points[1].y, 0, 1e-3f);
    EXPECT_NEAR(points[2].x, 200, 1e-3f);
    EXPECT_NEAR(points[2].y, 0, 1e-3f);
    EXPECT_NEAR(points[3].x, 200, 1e-3f);
    EXPECT_NEAR(points[3].y, 50, 1e-3f);
}

TEST(FillShapeTest, NothingFilledOrEmptyRectangleGivesNoShape) {
    FillShape::Points points;
    // A count of 0 means there is nothing to draw; the contents of points are not checked then.
    EXPECT_EQ(FillShape::Radial({0, 0, 100, 100}, 0.0f, points), 0);
    EXPECT_EQ(FillShape::Radial({0, 0, 100, 100}, -1.0f, points), 0);
    EXPECT_EQ(FillShape::Radial({0, 0, 0, 100}, 0.5f, points), 0);
}

TEST(FillShapeTest, HorizontalKeepsTheLeftShare) {
    // Only the width changes: 200 x 0.25 = 50. Amounts outside 0 to 1 are clamped, so the width
    // neither exceeds 200 nor turns negative.
    EXPECT_EQ(FillShape::Horizontal({10, 20, 200, 30}, 0.25f), (ScreenRect{10, 20, 50, 30}));
    EXPECT_EQ(FillShape::Horizontal({10, 20, 200, 30}, 1.5f), (ScreenRect{10, 20, 200, 30}));
    EXPECT_EQ(FillShape::Horizontal({10, 20, 200, 30}, -0.5f), (ScreenRect{10, 20, 0, 30}));
}

}  // namespace
}  // namespace sky
