/*
 * Generates the primitive shapes as vertices and triangle indices. Build picks the roundness and
 * calls one shape function, which fills an empty mesh through the rectangle, lathe and disc
 * helpers. Those helpers append, so each takes its base index from the vertices already present
 * and several can be combined, as in the cylinder. All of them must order triangles so that the
 * cross product of their edges points outward.
 */
#include "platform/render/MeshData.h"

#include <cmath>

namespace sky {

namespace {

/// How finely the round shapes are cut.
struct Roundness {
    int segments;     ///< around the shape
    int sphereRings;  ///< from pole to pole
    int capRings;     ///< on each capsule hemisphere
};

/// Low-poly, cheap for many characters.
constexpr Roundness kFull{16, 8, 4};
/// A quarter of the triangles: in the shadow map a character's limbs span a few texels.
constexpr Roundness kCoarse{8, 4, 2};

}  // namespace

// Detail affects only the sphere, capsule and cylinder. The return after the switch gives a box
// for a value outside the enum.
MeshData MeshData::Build(PrimitiveMesh shape, MeshDetail detail) {
    const Roundness& round = detail == MeshDetail::Coarse ? kCoarse : kFull;
    switch (shape) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere(round.segments, round.sphereRings);
        case PrimitiveMesh::Capsule:
            return Capsule(round.segments, round.capRings);
        case PrimitiveMesh::Cylinder:
            return Cylinder(round.segments);
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
            return Quad();
    }
    return Box();
}

MeshData MeshData::Box() {
    MeshData mesh;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        // The next axis in turn lies in the face, at right angles to its normal. Negating the
        // normal for the opposite face also flips the derived second edge, which keeps both faces
        // wound outward. Each face has its own four corners, 24 in all, so normals stay flat
        // across the box's edges.
        const Vector3 edge = axes[(axis + 1) % 3] * 0.5f;
        mesh.AddRectangle(axes[axis] * 0.5f, axes[axis], edge);
        mesh.AddRectangle(axes[axis] * -0.5f, -axes[axis], edge);
    }
    return mesh;
}

// Makes ringCount + 1 rings from pole to pole. With 8, ring 0 is the bottom pole at y = -0.5, ring
// 4 the equator with radius 0.5, and ring 8 the top pole. Since the sphere is centred on the
// origin, cosine and sine serve directly as the normal's parts.
MeshData MeshData::Sphere(int segments, int ringCount) {
    std::vector<LatheRing> rings;
    for (int i = 0; i <= ringCount; ++i) {
        const float polar =
            Mathf::kPi * (static_cast<float>(i) / static_cast<float>(ringCount) - 0.5f);  // −π/2 .. π/2
        rings.push_back({0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)});
    }
    MeshData mesh;
    mesh.AddLathe(rings, segments);
    return mesh;
}

MeshData MeshData::Capsule(int segments, int capRings) {
    // Two hemispheres of radius 0.5 whose centres sit 0.5 m above and below the middle.
    std::vector<LatheRing> rings;
    // Each half adds its own equator ring, at y = -0.5 and y = 0.5, both of radius 0.5 with a
    // horizontal normal. The lathe joins these two neighbours into the straight wall, so no
    // separate cylinder is needed. Four cap rings give 10 rings, running from y = -1 to y = 1.
    for (int half = 0; half < 2; ++half) {
        const float centreY = half == 0 ? -0.5f : 0.5f;
        for (int i = 0; i <= capRings; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(capRings);
            const float polar = (half == 0 ? -0.5f : 0.0f) * Mathf::kPi + t * 0.5f * Mathf::kPi;
            rings.push_back(
                {0.5f * std::cos(polar), centreY + 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)});
        }
    }
    MeshData mesh;
    mesh.AddLathe(rings, segments);
    return mesh;
}

MeshData MeshData::Cylinder(int segments) {
    MeshData mesh;
    mesh.AddLathe({{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments);
    // The caps don't reuse the wall's rim vertices: those carry sideways normals, while a cap
    // needs vertical ones for a sharp edge.
    mesh.AddDisc(1.0f, 0.5f, segments, 1.0f);
    mesh.AddDisc(-1.0f, 0.5f, segments, -1.0f);
    return mesh;
}

MeshData MeshData::Plane() {
    MeshData mesh;
    mesh.AddRectangle(Vector3::Zero(), Vector3::Up(), Vector3::Right() * 5.0f);
    return mesh;
}

// Here the derived second edge is (0, -0.5, 0), so v runs downward: v = 0 lies along the top edge
// and v = 1 along the bottom.
MeshData MeshData::Quad() {
    MeshData mesh;
    mesh.AddRectangle(Vector3::Zero(), Vector3::Back(), Vector3::Right() * 0.5f);
    return mesh;
}

// The normal must have unit length and be perpendicular to halfU. The second half edge then has
// the same length as the first, so the result is a square: a halfU of length 5 gives 10 by 10.
void MeshData::AddRectangle(const Vector3& centre, const Vector3& normal, const Vector3& halfU) {
    const Vector3 halfV = Vector3::Cross(normal, halfU);
    const uint32_t first = AddVertex(centre - halfU - halfV, normal, 0.0f, 0.0f);
    AddVertex(centre + halfU - halfV, normal, 1.0f, 0.0f);
    AddVertex(centre + halfU + halfV, normal, 1.0f, 1.0f);
    AddVertex(centre - halfU + halfV, normal, 0.0f, 1.0f);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
}

// Needs at least two rings, because v is divided by the ring count minus one, and a positive
// segment count. Rings must come bottom to top, or the triangles would face inward.
void MeshData::AddLathe(const std::vector<LatheRing>& rings, int segments) {
    const uint32_t first = static_cast<uint32_t>(m_vertices.size());
    const uint32_t perRing =
        static_cast<uint32_t>(segments + 1);  // the seam vertex is doubled for the u wrap
    for (size_t ring = 0; ring < rings.size(); ++ring) {
        const LatheRing& r = rings[ring];
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.0f * Mathf::kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            AddVertex({r.radius * c, r.y, r.radius * s}, {r.normalRadial * c, r.normalY, r.normalRadial * s},
                      static_cast<float>(j) / static_cast<float>(segments),
                      static_cast<float>(ring) / static_cast<float>(rings.size() - 1));
        }
    }
    // Writing ring + 1 on the left avoids subtracting from an unsigned size, which would wrap for
    // an empty list.
    for (uint32_t ring = 0; ring + 1 < rings.size(); ++ring) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // Corners a and b are neighbours on the lower ring, c and d lie directly above them.
            // With 16 segments a ring has 17 vertices, so in a mesh that was empty, ring 1 and j =
            // 2 give a = 19, b = 20, c = 36 and d = 37.
            const uint32_t a = first + ring * perRing + j;
            const uint32_t b = a + 1;
            const uint32_t c = a + perRing;
            const uint32_t d = c + 1;
            AddTriangle(a, c, b);
            AddTriangle(b, c, d);
        }
    }
}

void MeshData::AddDisc(float y, float radius, int segments, float facing) {
    const Vector3 normal{0.0f, facing, 0.0f};
    const uint32_t centre = AddVertex({0.0f, y, 0.0f}, normal, 0.5f, 0.5f);
    // The last rim vertex repeats the first position, so current + 1 below stays valid for the
    // final segment without wrapping round. With 16 segments this makes 18 vertices, centre
    // included, and 16 triangles.
    for (int j = 0; j <= segments; ++j) {
        const float angle = 2.0f * Mathf::kPi * static_cast<float>(j) / static_cast<float>(segments);
        AddVertex({radius * std::cos(angle), y, radius * std::sin(angle)}, normal,
                  0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        const uint32_t current = centre + 1 + j;
        // Increasing angle turns from +x towards +z, which faces down; swap the order for an upward disc.
        if (facing > 0.0f) {
            AddTriangle(centre, current + 1, current);
        } else {
            AddTriangle(centre, current, current + 1);
        }
    }
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

// Returns the new vertex's index, which the rectangle and disc helpers use as the base for their
// triangles.
uint32_t MeshData::AddVertex(const Vector3& position, const Vector3& normal, float u, float v) {
    m_vertices.push_back({position, normal, u, v});
    return static_cast<uint32_t>(m_vertices.size() - 1);
}

}  // namespace sky
