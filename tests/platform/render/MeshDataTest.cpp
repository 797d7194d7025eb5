/*
 * Checks the vertex and index data that MeshData::Build produces for the built-in shapes. A table
 * holds the expected half sizes, and Cases pairs each shape with both levels of detail so that
 * size, normals and winding are tested on all of them. Separate tests compare triangle counts
 * between the levels and pin which way the two flat shapes face.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/MeshData.h"

namespace sky {
namespace {

struct Shape {
    PrimitiveMesh mesh;
    const char* name;
    Vector3 halfExtent;  ///< half the size along x, y, z
};

// The sizes are those of an unscaled mesh: the capsule and cylinder are 2 high and 1 wide, the
// plane is 10 by 10. A zero marks the axis along which a flat shape has no thickness.
constexpr Shape kShapes[] = {
    {PrimitiveMesh::Box, "Box", {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::Capsule, "Capsule", {0.5f, 1.0f, 0.5f}},
    {PrimitiveMesh::Cylinder, "Cylinder", {0.5f, 1.0f, 0.5f}},
    {PrimitiveMesh::Plane, "Plane", {5.0f, 0.0f, 5.0f}},
    {PrimitiveMesh::Quad, "Quad", {0.5f, 0.5f, 0.0f}},
};

/// Every shape at every detail.
std::vector<std::pair<Shape, MeshDetail>> Cases() {
    std::vector<std::pair<Shape, MeshDetail>> cases;
    for (const Shape& shape : kShapes) {
        for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse})
            cases.emplace_back(shape, detail);
    }
    return cases;
}

TEST(MeshDataTest, ShapesHaveTheirSizesAndUnitNormals) {
    for (const auto& [shape, detail] : Cases()) {
        const MeshData data = MeshData::Build(shape.mesh, detail);
        ASSERT_FALSE(data.Indices().empty()) << shape.name << (detail == MeshDetail::Coarse ? " coarse" : "");
        // Collects the largest absolute coordinate on each axis, which is the half size of a shape
        // centred on the origin: a box from -0.5 to 0.5 gives 0.5.
        Vector3 most;
        for (const MeshVertex& v : data.Vertices()) {
            for (int axis = 0; axis < 3; ++axis)
                most[axis] = std::max(most[axis], std::fabs(v.position[axis]));
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f)
                << shape.name << (detail == MeshDetail::Coarse ? " coarse" : "");
        }
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(most[axis], shape.halfExtent[axis], 1e-4f)
                << shape.name << (detail == MeshDetail::Coarse ? " coarse" : "");
        // An index equal to the vertex count would already point past the last vertex.
        for (uint32_t index : data.Indices())
            EXPECT_LT(index, data.Vertices().size())
                << shape.name << (detail == MeshDetail::Coarse ? " coarse" : "");
    }
}

TEST(MeshDataTest, EveryTriangleIsWoundToFaceOutwardsAlongItsNormals) {
    // The renderer culls by winding, so a triangle wound the wrong way would vanish from the outside.
    for (const auto& [shape, detail] : Cases()) {
        const MeshData data = MeshData::Build(shape.mesh, detail);
        const auto& v = data.Vertices();
        const auto& idx = data.Indices();
        // Three indices make one triangle, so t / 3 in the messages is the triangle's number.
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vector3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            // The cross product points to the side the winding faces: a = (0,0,0), b = (1,0,0), c
            // = (0,1,0) gives (0,0,1). Its length is twice the area, so a collapsed triangle has
            // no usable direction and is skipped.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            if (face.SqrMagnitude() < 1e-12f)
                continue;  // the poles' degenerate triangles
            // The sum is not averaged, because only the sign of the dot product matters.
            const Vector3 normals = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            EXPECT_GT(Vector3::Dot(face, normals), 0.0f)
                << shape.name << (detail == MeshDetail::Coarse ? " coarse" : "") << " triangle " << t / 3;
            // Closed shapes are convex and centred: outward also means away from the centre.
            if (shape.mesh != PrimitiveMesh::Plane && shape.mesh != PrimitiveMesh::Quad) {
                // The triangle's middle, seen from the origin, points outwards. The plane and quad
                // contain the origin, so there this product would be 0 and the check would fail.
                EXPECT_GT(Vector3::Dot(face, (a + b + c) / 3.0f), 0.0f)
                    << shape.name << (detail == MeshDetail::Coarse ? " coarse" : "") << " triangle " << t / 3;
            }
        }
    }
}

TEST(MeshDataTest, CoarseRoundShapesHaveAtMostHalfTheTriangles) {
    for (const PrimitiveMesh mesh :
         {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder}) {
        const size_t full = MeshData::Build(mesh).Indices().size();
        const size_t coarse = MeshData::Build(mesh, MeshDetail::Coarse).Indices().size();
        // Index counts stand in for triangle counts, both being three per triangle. Doubling the
        // coarse side avoids the rounding of an integer division.
        EXPECT_LE(coarse * 2, full) << static_cast<int>(mesh);
    }
    EXPECT_EQ(MeshData::Build(PrimitiveMesh::Box, MeshDetail::Coarse).Indices().size(),
              MeshData::Build(PrimitiveMesh::Box).Indices().size());
}

TEST(MeshDataTest, PlaneFacesUpAndQuadFacesTheCameraLookingForward) {
    EXPECT_EQ(MeshData::Build(PrimitiveMesh::Plane).Vertices()[0].normal, Vector3::Up());
    // A camera looking forward sees the surfaces whose normals point back towards it.
    EXPECT_EQ(MeshData::Build(PrimitiveMesh::Quad).Vertices()[0].normal, Vector3::Back());
}

}  // namespace
}  // namespace sky
