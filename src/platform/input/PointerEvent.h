#pragma once
// What an on-screen widget learns about a pointer that pressed it: where it is, how far it moved this frame,
// and the widget's own rectangle at that moment (pixels).

#include "platform/input/Point2.h"
#include "platform/input/ScreenRect.h"

namespace sky {

struct PointerEvent {
    int pointer = 0;
    Point2 position;
    Point2 delta;
    ScreenRect rect;  ///< the widget's rectangle on screen
};

}  // namespace sky
