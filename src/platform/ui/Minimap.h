#pragma once
// The HUD map of the city around a target (the hero), drawn in its widget's rectangle: the streets and the
// building footprints, taken once from the box colliders of the scene on `groundLayers` and
// `buildingLayers`, with the target at the centre as an arrow and every MinimapMarker as its shape. North
// (+z) is up, or the target's heading is up when `rotateWithTarget` is on. Marks beyond the edge are pinned
// to the edge, so the player always sees which way to go.
//
// Layout (Frame) needs no window: the drawer paints what it returns, and tests read it.

#include <array>
#include <vector>

#include "platform/core/Color.h"
#include "platform/input/Point2.h"
#include "platform/input/ScreenRect.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"
#include "platform/ui/MinimapMarker.h"

namespace sky {

template <typename T>
class TypeBuilder;

class Minimap : public Behaviour {
    SKY_COMPONENT(Minimap, Behaviour)

public:
    /// One filled four-cornered shape on the screen.
    struct Quad {
        std::array<Point2, 4> corners;
        Color color;
    };
    /// One marker on the screen.
    struct Mark {
        Point2 at;
        MinimapShape shape;
        Color color;
        float size;     ///< pixels
        bool pinned;    ///< beyond the map, drawn at its edge
    };
    /// Everything to draw, in order: background, ground, buildings, marks, the target's arrow.
    struct Frame {
        std::vector<Quad> quads;
        std::vector<Mark> marks;
        std::array<Point2, 3> arrow;
    };

    /// Content fields "target", "range" (metres from the centre to the edge, > 0), "rotateWithTarget",
    /// "groundLayers", "buildingLayers", "backgroundColor", "streetColor", "pavementColor", "buildingColor",
    /// "targetColor".
    static void Describe(TypeBuilder<Minimap>& t);

    /// Lays out the map for a widget rectangle (pixels, `scale` pixels per canvas unit). The returned frame
    /// is reused by the next call.
    const Frame& Layout(const ScreenRect& rect, float scale) const;
    /// Where a world point lands on the map (may lie outside the rectangle).
    Point2 ToScreen(const Vector3& world, const ScreenRect& rect) const;
    /// Forgets the gathered city so that the next layout reads the colliders again.
    void Refresh() { m_gathered = false; }

    Transform* Target() const { return m_target.Get(); }
    void SetTarget(Transform* target) { m_target = target; }
    float Range() const { return m_range; }
    bool RotatesWithTarget() const { return m_rotateWithTarget; }
    const Color& TargetColor() const { return m_targetColor; }
    void SetRotateWithTarget(bool rotate) { m_rotateWithTarget = rotate; }

private:
    struct Footprint {
        std::array<Vector3, 4> corners;  ///< world xz (y unused)
        Vector3 center;
        float radius;  ///< of the circle round it, metres
        Color color;
    };
    void Gather() const;
    float Heading() const;

    Ref<Transform> m_target;
    float m_range = 70.0f;
    bool m_rotateWithTarget = false;
    LayerMask m_groundLayers;
    LayerMask m_buildingLayers;
    Color m_backgroundColor{0.08f, 0.09f, 0.11f, 0.85f};
    Color m_streetColor{0.22f, 0.23f, 0.26f, 0.9f};
    Color m_pavementColor{0.36f, 0.37f, 0.39f, 0.9f};
    Color m_buildingColor{0.62f, 0.6f, 0.55f, 0.95f};
    Color m_targetColor{0.3f, 0.8f, 1.0f, 1.0f};

    mutable bool m_gathered = false;
    mutable std::vector<Footprint> m_footprints;
    mutable Frame m_frame;
};

}  // namespace sky
