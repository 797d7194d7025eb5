/*
 * Checks how a widget's rectangle is worked out from its parent's and which points count as inside
 * a rectangle. Placement runs through a table of layouts with hand-computed results; the hit test
 * probes the edges.
 */
#include "platform/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(RectLayoutTest, AnchorsPivotSizeAndOffsetPlaceTheWidget) {
    const ScreenRect parent{100, 50, 800, 400};
    struct Case {
        const char* what;
        RectLayout layout;
        float scale;
        ScreenRect expected;
    };
    // Each layout lists two anchors, pivot, size and offset. Scaled example: the anchor is (900,
    // 50), the offset doubles to (-20, 20) and the size to 100 x 50; the pivot at the right edge
    // then gives x = 880 - 100 = 780. Where the anchors differ, size is added to the span between
    // them: 800 - 20 = 780.
    const Case cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
         1.0f,
         {400, 200, 200, 100}},
        {"bottom-left corner, pivot at its corner",
         {{0, 1}, {0, 1}, {0, 1}, {120, 120}, {20, -20}},
         1.0f,
         {120, 310, 120, 120}},
        {"stretched over the parent with a 10 unit margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}},
         1.0f,
         {110, 60, 780, 380}},
        {"top-right, scaled twice", {{1, 0}, {1, 0}, {1, 0}, {50, 25}, {-10, 10}}, 2.0f, {780, 70, 100, 50}},
        {"stretched horizontally only",
         {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 0}},
         1.0f,
         {100, 230, 800, 40}},
    };
    for (const Case& c : cases) {
        const ScreenRect r = c.layout.Place(parent, c.scale);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.what;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.what;
    }
}

TEST(RectLayoutTest, ContainsIsHalfOpen) {
    const ScreenRect r{10, 10, 10, 10};
    // The left and top edges belong to the rectangle, the right and bottom ones at 20 do not, so a
    // point on the border of two adjacent rectangles hits just one.
    EXPECT_TRUE(r.Contains({10, 10}));
    EXPECT_TRUE(r.Contains({19.9f, 19.9f}));
    EXPECT_FALSE(r.Contains({20, 15}));
    EXPECT_FALSE(r.Contains({15, 9.9f}));
}

}  // namespace
}  // namespace sky
