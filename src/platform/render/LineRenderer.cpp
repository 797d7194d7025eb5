/*
 * Keeps an editable list of points and turns each neighbouring pair into one cylinder instance
 * when the draw list is filled. World positions are worked out afresh on each call, so moved
 * points or a moved object show up the next time AppendTo runs. The render system tracks the
 * component only between OnEnable and OnDisable.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::m_positions);
    t.Field("width", &LineRenderer::m_width);
    t.Field("color", &LineRenderer::m_color);
    t.Field("material", &LineRenderer::m_material);
    t.Field("useWorldSpace", &LineRenderer::m_useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
    const Vector3 fill = m_positions.empty() ? Vector3::Zero() : m_positions.back();
    // A negative count is treated as zero and empties the list.
    m_positions.resize(static_cast<size_t>(std::max(count, 0)), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error(Concat("render: LineRenderer on \"", GetGameObject().Path(), "\": point index ", index,
                          " is outside 0..", PositionCount() - 1));
        return;
    }
    m_positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // A bad index quietly yields the origin, whereas SetPosition logs an error.
    return index >= 0 && index < PositionCount() ? m_positions[static_cast<size_t>(index)] : Vector3::Zero();
}

void LineRenderer::SetEndpoints(const Vector3& start, const Vector3& end) {
    m_positions.resize(2);
    m_positions[0] = start;
    m_positions[1] = end;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 point = GetPosition(index);
    return m_useWorldSpace ? point : GetTransform().TransformPoint(point);
}

void LineRenderer::AppendTo(DrawList& list) const {
    // The width is a diameter, so the default 0.05 gives a radius of 0.025.
    const float radius = m_width * 0.5f;
    // Four points give three cylinders; an empty list or a single point adds nothing.
    for (int i = 0; i + 1 < PositionCount(); ++i) {
        const Matrix4x4 model = DrawList::CylinderBetween(WorldPosition(i), WorldPosition(i + 1), radius);
        list.AddInstance(PrimitiveMesh::Cylinder, m_material.get(), m_color, model, true, true);
    }
}

void LineRenderer::OnEnable() {
    GetWorld().System<RenderSystem>().Track(*this);
}

void LineRenderer::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
}

}  // namespace sky
