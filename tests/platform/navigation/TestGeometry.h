#pragma once
// Small triangle soups for navigation tests and benchmarks: a ground quad and solid boxes.

#include <cmath>
#include <vector>

#include "platform/core/Vector3.h"

namespace sky::test {

class TestGeometry {
public:
    /// A flat quad at height y from (minX, minZ) to (maxX, maxZ), wound clockwise or not.
    TestGeometry& Ground(float minX, float minZ, float maxX, float maxZ, float y = 0.0f,
                         bool reversed = false) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{minX, y, minZ}, {maxX, y, minZ}, {maxX, y, maxZ}, {minX, y, maxZ}});
        if (reversed) {
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        } else {
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        return *this;
    }

    /// A closed box standing on y = 0, centred on (x, z), with the given size.
    TestGeometry& Box(float x, float z, float sizeX, float sizeZ, float height) {
        const int base = static_cast<int>(vertices.size());
        const float x0 = x - sizeX * 0.5f, x1 = x + sizeX * 0.5f, z0 = z - sizeZ * 0.5f,
                    z1 = z + sizeZ * 0.5f;
        vertices.insert(vertices.end(), {{x0, 0, z0},
                                         {x1, 0, z0},
                                         {x1, 0, z1},
                                         {x0, 0, z1},
                                         {x0, height, z0},
                                         {x1, height, z0},
                                         {x1, height, z1},
                                         {x0, height, z1}});
        constexpr int kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                       {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
        for (const auto& face : kFaces) {
            indices.insert(indices.end(), {base + face[0], base + face[1], base + face[2]});
        }
        return *this;
    }

    /// Distance on the ground plane: mesh points lie up to a cell height above the ground they cover.
    static float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

}  // namespace sky::test
