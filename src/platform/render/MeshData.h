#pragma once
// Triangle geometry on the CPU: the built-in primitive shapes every renderer can draw. Sizes follow the
// usual engine conventions so scenes read naturally: box 1 m cube, sphere 1 m across, capsule and cylinder
// 2 m tall and 1 m across (along y), plane 10 × 10 m facing +y, quad 1 × 1 m facing −z. All are centred.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

/// The built-in meshes a MeshRenderer can show.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> kValues[] = {
        {PrimitiveMesh::Box, "Box"},         {PrimitiveMesh::Sphere, "Sphere"},
        {PrimitiveMesh::Capsule, "Capsule"}, {PrimitiveMesh::Cylinder, "Cylinder"},
        {PrimitiveMesh::Plane, "Plane"},     {PrimitiveMesh::Quad, "Quad"}};
};

/// One vertex: position and normal in the mesh's space, texture coordinate 0..1.
/// How finely the round shapes (sphere, capsule, cylinder) are cut; the others are the same at either.
enum class MeshDetail { Full, Coarse };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

class MeshData {
public:
    /// The geometry of a built-in shape.
    static MeshData Build(PrimitiveMesh shape, MeshDetail detail = MeshDetail::Full);

    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    /// Three indices per triangle (a, b, c) with Cross(b − a, c − a) pointing out of the shape.
    const std::vector<uint32_t>& Indices() const { return m_indices; }

private:
    static MeshData Box();
    static MeshData Sphere(int segments, int rings);
    static MeshData Capsule(int segments, int capRings);
    static MeshData Cylinder(int segments);
    static MeshData Plane();
    static MeshData Quad();

    /// One ring of a surface of revolution around y: its radius, height and the normal's radial and y parts.
    struct LatheRing {
        float radius;
        float y;
        float normalRadial;
        float normalY;
    };

    /// A flat rectangle facing `normal`, with `halfU` one half edge; the other edge is normal × halfU.
    void AddRectangle(const Vector3& centre, const Vector3& normal, const Vector3& halfU);
    /// A surface of revolution around y through the rings, bottom to top, `segments` around.
    void AddLathe(const std::vector<LatheRing>& rings, int segments);
    /// A flat disc at height y facing up (+1) or down (−1).
    void AddDisc(float y, float radius, int segments, float facing);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    uint32_t AddVertex(const Vector3& position, const Vector3& normal, float u, float v);

    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

}  // namespace sky
