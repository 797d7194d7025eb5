#pragma once
// Where a widget sits inside its parent's rectangle: anchors, pivot, size and offset (the fields of
// RectTransform). Anchors and pivot are fractions of the parent (0, 0) = top-left, (1, 1) = bottom-right;
// size and offset are in canvas units (pixels of the canvas's reference resolution).
//
// The anchors mark a box in the parent; the widget is that box grown by `size` (so with equal anchors `size`
// is the widget's whole size, with stretched anchors it is the extra over the anchored span). The pivot point
// of the widget lies at the same fraction of the anchor box, moved by `offset`.

#include "platform/input/Point2.h"
#include "platform/input/ScreenRect.h"

namespace sky {

struct RectLayout {
    Point2 anchorMin{0.5f, 0.5f};  ///< fraction of the parent (0..1)
    Point2 anchorMax{0.5f, 0.5f};  ///< fraction of the parent (0..1)
    Point2 pivot{0.5f, 0.5f};      ///< fraction of the widget (0..1) that the offset positions
    Point2 size{100.0f, 100.0f};   ///< canvas units added to the anchor span
    Point2 offset{0.0f, 0.0f};     ///< canvas units from the anchored pivot point

    /// The widget's rectangle in pixels inside `parent` (pixels), with `scale` pixels per canvas unit.
    ScreenRect Place(const ScreenRect& parent, float scale) const;
};

}  // namespace sky
