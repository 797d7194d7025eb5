/*
 * Uploads one mesh's vertices and indices into buffers of its own, records their layout in a
 * vertex array, and draws batches of instances from a buffer it is handed and does not own. The
 * constructor sets everything up once, and each draw then re-aims the per-instance attributes at
 * its batch. Construction, drawing and destruction all make OpenGL calls, so each needs the
 * context current.
 */
#include "platform/render/GpuMesh.h"

#include "platform/render/DrawList.h"

namespace sky {

namespace {

// Attribute locations shared with the shaders.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kTexCoord = 2;
constexpr GLuint kModelColumn0 = 3;  // 3..6: the four columns of the model matrix
constexpr GLuint kColor = 7;
constexpr GLuint kEmission = 8;

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its last argument as a byte
// offset into that buffer, although the parameter is a pointer.
const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data, GLuint instanceBuffer) : m_instanceBuffer(instanceBuffer) {
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);

    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices().size() * sizeof(MeshVertex)),
                 data.Vertices().data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, ByteOffset(offsetof(MeshVertex, u)));

    glGenBuffers(1, &m_indexBuffer);
    // The vertex array remembers this binding, so it must be bound here, and DrawInstanced need
    // not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices().size() * sizeof(uint32_t)),
                 data.Indices().data(), GL_STATIC_DRAW);
    m_indexCount = static_cast<GLsizei>(data.Indices().size());

    // A divisor of 1 advances these attributes once per instance, not per vertex. The loop relies
    // on locations 3 to 8 being contiguous.
    for (GLuint attribute = kModelColumn0; attribute <= kEmission; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    PointInstanceAttributes(0);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void GpuMesh::DrawInstanced(size_t firstInstance, size_t count) const {
    glBindVertexArray(m_vertexArray);
    // OpenGL 3.3 has no base instance: point the instance attributes at this batch's records instead.
    PointInstanceAttributes(firstInstance);
    // The vertex array stays bound afterwards, so binding another index buffer before unbinding it
    // would change this mesh.
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

// Writes into whichever vertex array is bound, so callers bind theirs first. Each pointer call
// captures the buffer bound at that moment, hence the bind at the top. For instance 10, matrix
// column 2 starts 10 records plus 32 bytes past the model offset.
void GpuMesh::PointInstanceAttributes(size_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    constexpr GLsizei stride = sizeof(InstanceData);
    const size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModelColumn0 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              ByteOffset(base + offsetof(InstanceData, model) + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(InstanceData, emission)));
}

}  // namespace sky
