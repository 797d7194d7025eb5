/*
 * Groups instances into batches by key. AddInstance derives the key from the mesh, material, flags
 * and the list's view settings, and Add finds or creates the batch through a hash index. The
 * detail view and shadow reach must therefore be set before instances are added, as later changes
 * do not move them. m_batches and m_usedLastFrame run in parallel and m_index holds positions in
 * them, so the three have to change together. Clear begins each frame and is also where stale
 * batches are removed.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <functional>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace sky {

void DrawList::Clear() {
    // Has to come before the loop: it needs the flags of the frame before together with the
    // instances of the frame just finished, and the loop overwrites both.
    DropUnusedBatches();
    for (size_t i = 0; i < m_batches.size(); ++i) {
        m_usedLastFrame[i] = !m_batches[i].instances.empty();
        // Clearing a vector keeps its capacity, so a batch of similar size refills without
        // allocating.
        m_batches[i].instances.clear();
    }
    m_instanceCount = 0;
}

void DrawList::Add(const BatchKey& key, const InstanceData& instance) {
    auto it = m_index.find(key);
    if (it == m_index.end()) {
        // The new batch's position is the size before push_back, so the index entry is made first.
        it = m_index.emplace(key, m_batches.size()).first;
        m_batches.push_back({key, {}});
        m_usedLastFrame.push_back(true);
    }
    m_batches[it->second].instances.push_back(instance);
    ++m_instanceCount;
}

void DrawList::AddInstance(PrimitiveMesh mesh, const Material* material, const Color& tint,
                           const Matrix4x4& model, bool castShadows, bool receiveShadows, Shading shading) {
    // The alpha of the product decides blending: an opaque material with a tint of alpha 0.5 goes
    // to a blended batch.
    const Color color = (material ? material->GetColor() : Color::White()) * tint;
    Color emission = material ? material->GetEmission() : Color::Black();
    emission.a = 0.0f;
    // A soft particle's rim is see-through whatever its colour's alpha.
    const bool soft = material && material->Pattern().kind == SurfacePattern::Kind::SoftParticle;
    const bool shadowed = receiveShadows && InShadowReach(mesh, model);
    const BatchKey key{mesh,  DetailOf(mesh, model), material, castShadows, color.a < 1.0f || soft,
                       shading, shadowed};
    Add(key, {model, color, emission});
}

bool DrawList::InShadowReach(PrimitiveMesh mesh, const Matrix4x4& model) const {
    if (!m_shadowReach)
        return false;
    const float radius = m_shadowReach->radius;
    // Compares squares to avoid a root. The box encloses the mesh, so a mesh near the edge may be
    // counted in although it does not reach the sphere, but one that does reach it is not missed.
    return Bounds::OfMesh(mesh).Transformed(model).SqrDistance(m_shadowReach->centre) <= radius * radius;
}

MeshDetail DrawList::DetailOf(PrimitiveMesh mesh, const Matrix4x4& model) const {
    const bool round = mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule ||
                       mesh == PrimitiveMesh::Cylinder;
    if (!round || !m_hasDetailView)
        return MeshDetail::Full;
    // Without this case the comparison below would read 0 < 40 × distance, which fails for a shape
    // exactly at the eye.
    if (m_detailView.pixelsPerMetre <= 0.0f)
        return MeshDetail::Coarse;
    // The built-in round shapes are 1 m across, the capsule and the cylinder 2 m along y: the axes of the
    // model matrix scaled by those give the shape's largest extent.
    const auto axis = [&model](int column) {
        return Vector3{model.m[column][0], model.m[column][1], model.m[column][2]}.Magnitude();
    };
    const float length = mesh == PrimitiveMesh::Sphere ? 1.0f : 2.0f;
    const float size = std::max({axis(0), axis(1) * length, axis(2)});
    const float distance = (model.GetPosition() - m_detailView.eye).Magnitude();
    // Multiplied out so that a distance of 0 needs no division. At 1000 pixels per metre a 1 m
    // sphere 20 m away gives 1000 against 800 and stays full; at 30 m it is 1000 against 1200,
    // about 33 pixels, and is cut coarse.
    return size * m_detailView.pixelsPerMetre < DetailView::kCoarseBelowPixels * distance ? MeshDetail::Coarse
                                                                                        : MeshDetail::Full;
}

// Reorders instances within a batch only; the batches keep their places, so m_index stays valid.
// Blended batches keep the order in which instances were added.
void DrawList::SortOpaqueFrontToBack(const Vector3& eye) {
    for (InstanceBatch& batch : m_batches) {
        if (batch.key.blended)
            continue;
        std::sort(batch.instances.begin(), batch.instances.end(),
                  [&eye](const InstanceData& a, const InstanceData& b) {
                      return (a.model.GetPosition() - eye).SqrMagnitude() <
                             (b.model.GetPosition() - eye).SqrMagnitude();
                  });
    }
}

// From (0, 0, 0) to (0, 6, 0) with radius 0.5 the scale is (1, 3, 1), and 3 times the built-in 2 m
// gives the 6 m length. When the ends coincide there is no direction to divide out, so the
// rotation is the identity and the height is 0.
Matrix4x4 DrawList::CylinderBetween(const Vector3& a, const Vector3& b, float radius) {
    const Vector3 along = b - a;
    const float length = along.Magnitude();
    const Quaternion rotation = length > Mathf::kEpsilon
                                    ? Quaternion::FromToRotation(Vector3::Up(), along / length)
                                    : Quaternion::Identity();
    // The built-in cylinder is 2 m tall and 1 m across.
    return Matrix4x4::TRS((a + b) * 0.5f, rotation, {radius * 2.0f, length * 0.5f, radius * 2.0f});
}

Matrix4x4 DrawList::SphereAt(const Vector3& centre, float radius) {
    return Matrix4x4::TRS(centre, Quaternion::Identity(), Vector3::One() * (radius * 2.0f));
}

size_t DrawList::ActiveBatchCount() const {
    size_t count = 0;
    for (const InstanceBatch& batch : m_batches)
        count += batch.instances.empty() ? 0 : 1;
    return count;
}

void DrawList::DropUnusedBatches() {
    // A batch that received nothing in the last frame and nothing in this one is gone for good (its material
    // may even have been freed); forget it so the table does not grow with every material ever drawn.
    bool dropped = false;
    // Runs backwards so that an erase shifts only entries already examined.
    for (size_t i = m_batches.size(); i-- > 0;) {
        if (m_usedLastFrame[i] || !m_batches[i].instances.empty())
            continue;
        m_batches.erase(m_batches.begin() + static_cast<std::ptrdiff_t>(i));
        m_usedLastFrame.erase(m_usedLastFrame.begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
    }
    if (!dropped)
        return;
    // Each erase moved the later batches down, leaving their stored positions wrong, so the index
    // is rebuilt from scratch.
    m_index.clear();
    for (size_t i = 0; i < m_batches.size(); ++i)
        m_index.emplace(m_batches[i].key, i);
}

size_t DrawList::KeyHash::operator()(const BatchKey& key) const {
    size_t hash = std::hash<const Material*>()(key.material);
    // Packs the other key fields into separate bits above the mesh number. A mesh value of 16 or
    // more would overlap them, which costs only extra collisions, since BatchKey's equality
    // settles a match. The multiplication spreads these low bits across the word before they are
    // mixed with the pointer's hash.
    const size_t flags = static_cast<size_t>(key.mesh) | (key.castShadows ? 16u : 0u) |
                         (key.blended ? 32u : 0u) | (key.shading == Shading::Unlit ? 64u : 0u) |
                         (key.detail == MeshDetail::Coarse ? 128u : 0u) | (key.shadowed ? 256u : 0u);
    return hash ^ (flags * 0x9E3779B97F4A7C15ull);
}

}  // namespace sky
