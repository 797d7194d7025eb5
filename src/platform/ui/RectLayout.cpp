/*
 * Resolves a widget's rectangle one axis at a time, with the same rule for x and y.
 */
#include "platform/ui/RectLayout.h"

namespace sky {

namespace {

// One axis of the placement: returns the widget's start and fills its length.
float PlaceAxis(float parentStart, float parentLength, float anchorMin, float anchorMax, float pivot,
                float size, float offset, float scale, float& length) {
    const float anchorStart = parentStart + anchorMin * parentLength;
    const float anchorSpan = (anchorMax - anchorMin) * parentLength;
    length = anchorSpan + size * scale;
    // With a parent of 0..1000, both anchors and the pivot at 1, size 100, offset -10 and scale 2,
    // the length is 200, the pivot point 1000 - 20 = 980 and the start 780.
    const float pivotPoint = anchorStart + anchorSpan * pivot + offset * scale;
    return pivotPoint - pivot * length;
}

}  // namespace

ScreenRect RectLayout::Place(const ScreenRect& parent, float scale) const {
    ScreenRect rect;
    rect.x = PlaceAxis(parent.x, parent.width, anchorMin.x, anchorMax.x, pivot.x, size.x, offset.x, scale,
                       rect.width);
    rect.y = PlaceAxis(parent.y, parent.height, anchorMin.y, anchorMax.y, pivot.y, size.y, offset.y, scale,
                       rect.height);
    return rect;
}

}  // namespace sky
