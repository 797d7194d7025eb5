#pragma once
// A mark on the minimap (Minimap.h) for the object it is on: a small shape in a colour, at the object's
// position. Each kind of thing gets its own colour and shape, so the map reads without colour too. Removing
// the component (or switching it or its object off) takes the mark off the map.

#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Subsystem.h"

namespace sky {

template <typename T>
class TypeBuilder;

enum class MinimapShape { Circle, Triangle, Square, Diamond };

template <>
struct EnumNames<MinimapShape> {
    static constexpr std::pair<MinimapShape, const char*> kValues[] = {{MinimapShape::Circle, "Circle"},
                                                                       {MinimapShape::Triangle, "Triangle"},
                                                                       {MinimapShape::Square, "Square"},
                                                                       {MinimapShape::Diamond, "Diamond"}};
};

class MinimapMarker : public Behaviour {
    SKY_COMPONENT(MinimapMarker, Behaviour)

public:
    /// Content fields "color", "shape" (Circle, Triangle, Square, Diamond), "size" (canvas units, > 0).
    static void Describe(TypeBuilder<MinimapMarker>& t);

    void OnEnable() override;
    void OnDisable() override;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    MinimapShape Shape() const { return m_shape; }
    void SetShape(MinimapShape shape) { m_shape = shape; }
    float Size() const { return m_size; }

private:
    Color m_color{1, 0.2f, 0.2f, 1};
    MinimapShape m_shape = MinimapShape::Circle;
    float m_size = 9.0f;
};

/// The markers on the map now (a subsystem of the world, created by the first marker).
class MinimapMarkers final : public Subsystem {
public:
    explicit MinimapMarkers(World& world) : Subsystem(world) {}
    void Add(MinimapMarker& marker) { m_markers.push_back(&marker); }
    void Remove(MinimapMarker& marker) { std::erase(m_markers, &marker); }
    const std::vector<MinimapMarker*>& All() const { return m_markers; }

private:
    std::vector<MinimapMarker*> m_markers;
};

}  // namespace sky
