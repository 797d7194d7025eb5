/*
 * Keeps the world's marker list in step with which markers are enabled; Minimap::Layout reads that
 * list on each call.
 */
#include "platform/ui/MinimapMarker.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void MinimapMarker::Describe(TypeBuilder<MinimapMarker>& t) {
    t.Field("color", &MinimapMarker::m_color);
    t.Field("shape", &MinimapMarker::m_shape);
    t.Field(
        "size", &MinimapMarker::m_size, [](float s) { return s > 0.0f && s < 1000.0f; }, "a size in 0..1000");
}

void MinimapMarker::OnEnable() {
    GetWorld().System<MinimapMarkers>().Add(*this);
}

void MinimapMarker::OnDisable() {
    // Looks the list up without creating one; when there is none, there is nothing to remove.
    if (auto* markers = GetWorld().FindSystem<MinimapMarkers>())
        markers->Remove(*this);
}

}  // namespace sky
