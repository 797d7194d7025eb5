#pragma once
// A rope or line through a list of points, drawn as a chain of thin lit boxes of the given width. Points
// are in world space, or in the object's space when `useWorldSpace` is off. Gameplay moves the points each
// frame (SetPosition) for ropes between two moving objects.

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace sky {

class DrawList;
template <typename T>
class TypeBuilder;

class LineRenderer : public Behaviour {
    SKY_COMPONENT(LineRenderer, Behaviour)

public:
    static void Describe(TypeBuilder<LineRenderer>& t);

    /// Number of points (a line needs two).
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows with copies of the last point (or the origin) or cuts the list.
    void SetPositionCount(int count);
    /// Moves point `index`; an index outside 0..count−1 logs an error and changes nothing.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { m_positions = positions; }
    /// A two-point line from `start` to `end`.
    void SetEndpoints(const Vector3& start, const Vector3& end);
    /// Point `index` in world space.
    Vector3 WorldPosition(int index) const;

    float Width() const { return m_width; }
    void SetWidth(float metres) { m_width = metres; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    bool UseWorldSpace() const { return m_useWorldSpace; }

    /// Adds one cylinder per segment to the frame's batches.
    void AppendTo(DrawList& list) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> m_positions;
    float m_width = 0.05f;
    Color m_color = Color::White();
    std::shared_ptr<Material> m_material;
    bool m_useWorldSpace = true;
};

}  // namespace sky
