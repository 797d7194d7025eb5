#pragma once
// One mouse or finger on the screen during a frame. Pointer 0 is the mouse (its left button), 1.. are
// fingers in the order they touched.

#include "platform/input/Point2.h"

namespace sky {

struct Pointer {
    int id = 0;
    Point2 position;    ///< pixels, origin top-left
    Point2 delta;       ///< movement since the last frame, pixels
    bool down = false;  ///< touched (or the mouse button went down) this frame
    bool up = false;    ///< lifted this frame; the pointer is gone next frame
};

}  // namespace sky
