/*
 * Turns box colliders and enabled markers into coloured screen shapes. Layout drives it: the first
 * call, or the first after Refresh, has Gather cache world-space footprints; each call then culls
 * those, maps the rest through ToScreen and adds the marks and the arrow. The cache and the frame
 * are mutable members behind const methods, so calls on one map must not overlap.
 */
#include "platform/ui/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// Ground boxes whose top is below this are roadway; higher ones are sidewalks, squares and steps.
constexpr float kKerbTop = 0.05f;
constexpr float kArrowSize = 9.0f;  ///< canvas units from the arrow's centre to its tip

// Screen y grows downward, so a positive angle turns clockwise as seen: (0, -1), straight up,
// turned by 90 degrees becomes (1, 0), to the right.
Point2 Rotate(Point2 p, float cosA, float sinA) {
    return {p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA};
}

}  // namespace

void Minimap::Describe(TypeBuilder<Minimap>& t) {
    t.Field("target", &Minimap::m_target);
    // Zero is refused because ToScreen divides by the range.
    t.Field(
        "range", &Minimap::m_range, [](float r) { return r > 0.0f && r < 100000.0f; }, "a range in 0..100000 (m)");
    t.Field("rotateWithTarget", &Minimap::m_rotateWithTarget);
    t.Field("groundLayers", &Minimap::m_groundLayers);
    t.Field("buildingLayers", &Minimap::m_buildingLayers);
    t.Field("backgroundColor", &Minimap::m_backgroundColor);
    t.Field("streetColor", &Minimap::m_streetColor);
    t.Field("pavementColor", &Minimap::m_pavementColor);
    t.Field("buildingColor", &Minimap::m_buildingColor);
    t.Field("targetColor", &Minimap::m_targetColor);
}

// The city does not move: its footprints are read once, ground before buildings (the drawing order).
void Minimap::Gather() const {
    // Set before the lookup, so a world without physics keeps an empty map and is not searched
    // again until Refresh.
    m_gathered = true;
    m_footprints.clear();
    const PhysicsWorld* physics = GetWorld().FindSystem<PhysicsWorld>();
    if (!physics)
        return;
    std::vector<Footprint> buildings;
    physics->ForEachCollider([&](const Collider& collider) {
        const auto* box = dynamic_cast<const BoxCollider*>(&collider);
        if (!box || box->IsTrigger())
            return;
        const int layer = box->GetGameObject().Layer();
        // A layer in both masks counts as ground.
        const bool ground = m_groundLayers.Contains(layer);
        if (!ground && !m_buildingLayers.Contains(layer))
            return;
        const Transform& transform = box->GetTransform();
        const Vector3 half = box->Size() * 0.5f;
        const Vector3 c = box->Center();
        Footprint footprint;
        // The corners run round the top face, so the outline does not cross itself and 0 and 2 are
        // opposite: a level, unscaled 6 x 8 m box has a diagonal of 10 and a radius of 5.
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            footprint.corners[static_cast<size_t>(i)] =
                transform.TransformPoint({c.x + half.x * signs[i][0], c.y + half.y, c.z + half.z * signs[i][1]});
        }
        footprint.center = transform.TransformPoint(c);
        footprint.radius = Vector3::Distance(footprint.corners[0], footprint.corners[2]) * 0.5f;
        const float top = footprint.corners[0].y;
        // The colour is stored with the footprint, so a changed colour field shows only after the
        // next gather.
        footprint.color = !ground ? m_buildingColor : (top < kKerbTop ? m_streetColor : m_pavementColor);
        (ground ? m_footprints : buildings).push_back(footprint);
    });
    m_footprints.insert(m_footprints.end(), buildings.begin(), buildings.end());
}

// The target's heading as an angle from north, clockwise seen from above, radians.
float Minimap::Heading() const {
    const Transform* target = m_target.Get();
    if (!m_rotateWithTarget || !target)
        return 0.0f;
    const Vector3 forward = target->Forward();
    return std::atan2(forward.x, forward.z);
}

Point2 Minimap::ToScreen(const Vector3& world, const ScreenRect& rect) const {
    const Transform* target = m_target.Get();
    const Vector3 centre = target ? target->Position() : GetTransform().Position();
    // The shorter side spans the range: 300 x 200 pixels at 70 m gives 100 / 70, about 1.43 pixels
    // per metre, and the longer side then shows 105 m each way.
    const float pixelsPerMetre = std::min(rect.width, rect.height) * 0.5f / m_range;
    // East is right and north is up on the screen (screen y grows downward); turning by the heading puts
    // the target's forward up.
    const Point2 offset{(world.x - centre.x) * pixelsPerMetre, -(world.z - centre.z) * pixelsPerMetre};
    const float heading = Heading();
    // The negated sine turns by minus the heading: when the target faces east, a point 10 m east
    // moves from right of the centre to straight above it.
    return rect.Center() + Rotate(offset, std::cos(heading), -std::sin(heading));
}

const Minimap::Frame& Minimap::Layout(const ScreenRect& rect, float scale) const {
    if (!m_gathered)
        Gather();
    m_frame.quads.clear();
    m_frame.marks.clear();
    const Point2 topLeft{rect.x, rect.y};
    const Point2 bottomRight{rect.x + rect.width, rect.y + rect.height};
    m_frame.quads.push_back(
        {{topLeft, Point2{bottomRight.x, topLeft.y}, bottomRight, Point2{topLeft.x, bottomRight.y}},
         m_backgroundColor});
    const Transform* target = m_target.Get();
    // Must match the centre in ToScreen, or the culling would drop shapes that still show.
    const Vector3 centre = target ? target->Position() : GetTransform().Position();
    // Anything whose circle lies beyond the map's own circle (the corners included) cannot show.
    const float reach = m_range * std::sqrt(2.0f) * std::max(rect.width, rect.height) / std::min(rect.width, rect.height);
    for (const Footprint& footprint : m_footprints) {
        const float dx = footprint.center.x - centre.x;
        const float dz = footprint.center.z - centre.z;
        // For 300 x 200 pixels at 70 m the reach is about 148 m and the corners lie 126 m out, so
        // the test holds at every heading.
        if (std::sqrt(dx * dx + dz * dz) > reach + footprint.radius)
            continue;
        Quad quad;
        for (size_t i = 0; i < 4; ++i)
            quad.corners[i] = ToScreen(footprint.corners[i], rect);
        quad.color = footprint.color;
        m_frame.quads.push_back(quad);
    }
    if (const auto* markers = GetWorld().FindSystem<MinimapMarkers>()) {
        const Point2 middle = rect.Center();
        const float halfW = rect.width * 0.5f;
        const float halfH = rect.height * 0.5f;
        for (const MinimapMarker* marker : markers->All()) {
            const Point2 at = ToScreen(marker->GetTransform().Position(), rect);
            const float size = marker->Size() * scale;
            // Beyond the edge: pulled back along the line from the centre to just inside the edge.
            const Point2 d = at - middle;
            // The larger ratio tells which edge is crossed first, and dividing both components by
            // it keeps the direction. With half sides of 100 and a size of 9, a mark 182 pixels to
            // the right has a ratio of 2 and is shown at 91. The floor of 1 keeps the divisor
            // positive when a mark outgrows half the map.
            const float over = std::max(std::fabs(d.x) / std::max(halfW - size, 1.0f),
                                        std::fabs(d.y) / std::max(halfH - size, 1.0f));
            const bool pinned = over > 1.0f;
            const Point2 shown = pinned ? Point2{middle.x + d.x / over, middle.y + d.y / over} : at;
            m_frame.marks.push_back({shown, marker->Shape(), marker->GetColor(), size, pinned});
        }
    }
    // The target's arrow points along its heading: up in hero-up mode.
    float heading = 0.0f;
    // Heading() returns 0 in this mode, so the angle is worked out here.
    if (target && !m_rotateWithTarget) {
        const Vector3 forward = target->Forward();
        heading = std::atan2(forward.x, forward.z);
    }
    const float cosA = std::cos(heading);
    const float sinA = std::sin(heading);
    const float s = kArrowSize * scale;
    const Point2 centreOnScreen = rect.Center();
    m_frame.arrow = {centreOnScreen + Rotate({0, -s}, cosA, sinA),
                     centreOnScreen + Rotate({s * 0.7f, s * 0.8f}, cosA, sinA),
                     centreOnScreen + Rotate({-s * 0.7f, s * 0.8f}, cosA, sinA)};
    return m_frame;
}

}  // namespace sky
