/*
 * Registers a mesh component with the RenderSystem while it is enabled, hands its instance to a
 * DrawList on request, and supplies the world box that culling tests.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::m_mesh);
    t.Field("material", &MeshRenderer::m_material);
    t.Field("color", &MeshRenderer::m_color);
    t.Field("castShadows", &MeshRenderer::m_castShadows);
    t.Field("receiveShadows", &MeshRenderer::m_receiveShadows);
}

void MeshRenderer::AppendTo(DrawList& list) const {
    list.AddInstance(m_mesh, m_material.get(), m_color, GetTransform().LocalToWorld(), m_castShadows,
                     m_receiveShadows);
}

const Bounds& MeshRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    // The box is cached per transform version. SetMesh resets m_boundsVersion to 0 to force a
    // rebuild, which relies on Transform::Version() never returning 0 itself.
    if (transform.Version() != m_boundsVersion) {
        m_worldBounds = Bounds::OfMesh(m_mesh).Transformed(transform.LocalToWorld());
        m_boundsVersion = transform.Version();
    }
    return m_worldBounds;
}

void MeshRenderer::OnEnable() {
    GetWorld().System<RenderSystem>().Track(*this);
}

void MeshRenderer::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
}

}  // namespace sky
