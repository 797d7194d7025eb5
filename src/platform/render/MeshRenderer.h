#pragma once
// Draws one built-in mesh at its object's transform with a material. Renderers that share mesh, material
// and shadow casting are drawn together in one instanced call, so a city of many boxes costs a few calls;
// `color` tints the material per renderer without breaking the batch.

#include <cstdint>
#include <memory>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/scene/Component.h"

namespace sky {

class DrawList;
template <typename T>
class TypeBuilder;

class MeshRenderer : public Behaviour {
    SKY_COMPONENT(MeshRenderer, Behaviour)

public:
    static void Describe(TypeBuilder<MeshRenderer>& t);

    PrimitiveMesh Mesh() const { return m_mesh; }
    void SetMesh(PrimitiveMesh mesh) {
        m_mesh = mesh;
        m_boundsVersion = 0;
    }
    /// The shared material (null: default white). Changing it changes every renderer that shares it.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    /// Multiplies the material colour for this renderer only.
    const Color& Tint() const { return m_color; }
    void SetTint(const Color& color) { m_color = color; }
    bool CastShadows() const { return m_castShadows; }
    void SetCastShadows(bool cast) { m_castShadows = cast; }
    bool ReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }

    /// Adds this renderer's instance to the frame's batches.
    void AppendTo(DrawList& list) const;
    /// The world box around the mesh, recomputed only after the transform moved (most renderers never do).
    const Bounds& WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveMesh m_mesh = PrimitiveMesh::Box;
    std::shared_ptr<Material> m_material;
    Color m_color = Color::White();
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    mutable Bounds m_worldBounds;
    mutable uint32_t m_boundsVersion = 0;  ///< the Transform::Version() m_worldBounds is for; 0: none yet
};

}  // namespace sky
