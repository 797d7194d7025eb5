#pragma once
// Hands the frame's pointers to whatever lays out widgets (the UI system), which hit-tests them and feeds
// the on-screen controls. Called by InputSystem in BeginFrame, after the devices are read and before the
// on-screen controls compute their edges, so a touch and its effect land in the same frame.

#include <span>

#include "platform/input/Pointer.h"

namespace sky {

class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    /// Routes this frame's pointers; may call into on-screen widgets, must not create or remove objects.
    virtual void RoutePointers(std::span<const Pointer> pointers) = 0;
};

}  // namespace sky
