#pragma once
// A built-in mesh on the GPU: vertex and index buffers in a vertex array whose per-instance attributes
// (model matrix, colour, emission; see InstanceData) read from the renderer's shared instance buffer.

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/MeshData.h"

namespace sky {

class GpuMesh {
public:
    /// Uploads the geometry; instances come from `instanceBuffer`.
    GpuMesh(const MeshData& data, GLuint instanceBuffer);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws `count` instances whose data starts `firstInstance` records into the instance buffer.
    void DrawInstanced(size_t firstInstance, size_t count) const;

private:
    void PointInstanceAttributes(size_t firstInstance) const;

    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_instanceBuffer;
    GLsizei m_indexCount = 0;
};

}  // namespace sky
