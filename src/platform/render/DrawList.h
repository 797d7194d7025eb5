#pragma once
// What one camera draws this frame, grouped into instanced batches: every instance of the same mesh drawn
// with the same material and the same pass settings lands in one batch, which the GL renderer draws with
// one instanced call. Built on the CPU (and so testable headless); cleared and refilled every frame without
// allocating once the batches exist.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/MeshData.h"
#include "platform/render/ShadowBox.h"

namespace sky {

class Material;

/// How a batch is lit.
enum class Shading : uint8_t { Lit, Unlit };

/// The per-instance data the GPU reads (layout fixed: 24 floats).
struct InstanceData {
    Matrix4x4 model;
    Color color;     ///< material colour × tint, display (sRGB) values
    Color emission;  ///< rgb: emission; a: unused (the batch says whether it is shadowed)
};
static_assert(sizeof(InstanceData) == 24 * sizeof(float), "the instance layout the shaders read");

/// What makes two instances drawable by one call.
struct BatchKey {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    MeshDetail detail = MeshDetail::Full;  ///< the cut of a round mesh (the others are the same at either)
    const Material* material = nullptr;  ///< null: the default white material
    bool castShadows = true;
    bool blended = false;  ///< drawn after opaque batches, alpha blended, without depth writes
    Shading shading = Shading::Lit;
    /// Receives shadows and reaches into the shadowed part of the view this frame: drawn with the shadow map's
    /// lookups, which everything else (most of a city seen from above) is spared.
    bool shadowed = false;

    bool operator==(const BatchKey&) const = default;
};

struct InstanceBatch {
    BatchKey key;
    std::vector<InstanceData> instances;
};

/// How finely a list cuts its round shapes. A sphere, capsule or cylinder that covers few pixels looks the
/// same at the coarse cut, which has a quarter of the triangles: a street of tree crowns and the limbs of a
/// crowd far down it would otherwise cost a rasteriser more than the buildings around them.
struct DetailView {
    Vector3 eye;
    /// Pixels that one metre covers one metre in front of the eye (the screen's height over 2 tan(fov / 2));
    /// 0 cuts every round shape coarse (a shadow map, where a limb spans a few texels).
    float pixelsPerMetre = 0.0f;
    /// A round shape whose largest extent covers fewer pixels than this is cut coarse.
    static constexpr float kCoarseBelowPixels = 40.0f;
};

class DrawList {
public:
    /// Empties every batch for a new frame; batches that stayed empty for a whole frame are dropped.
    void Clear();
    /// Where the list is seen from, for the cut of its round shapes; without one every shape is cut finely.
    void SetDetailView(const DetailView& view) {
        m_detailView = view;
        m_hasDetailView = true;
    }
    /// The part of the view that gets shadows this frame, or none when nothing is shadowed; kept until set
    /// again.
    void SetShadowReach(std::optional<ShadowBox::Reach> reach) { m_shadowReach = reach; }
    /// Adds one instance to the batch of its key.
    void Add(const BatchKey& key, const InstanceData& instance);

    /// Adds an instance of `material` (null: white) tinted by `tint`, in the batch its mesh, material and
    /// flags select; a colour with alpha below 1 goes to a blended batch, a receiver of shadows whose box
    /// touches the shadow reach to a shadowed one.
    void AddInstance(PrimitiveMesh mesh, const Material* material, const Color& tint, const Matrix4x4& model,
                     bool castShadows, bool receiveShadows, Shading shading = Shading::Lit);

    /// Orders each opaque batch's instances nearest to `eye` first (by their centres), so that a depth-tested
    /// rasteriser skips the pixels of what they hide instead of shading them.
    void SortOpaqueFrontToBack(const Vector3& eye);

    /// The model matrix of the built-in cylinder stretched from a to b with the given radius.
    static Matrix4x4 CylinderBetween(const Vector3& a, const Vector3& b, float radius);
    /// The model matrix of the built-in sphere at a centre with the given radius.
    static Matrix4x4 SphereAt(const Vector3& centre, float radius);

    /// Every batch, opaque and blended, in order of first use; some may be empty.
    const std::vector<InstanceBatch>& Batches() const { return m_batches; }
    /// Number of batches that hold at least one instance.
    size_t ActiveBatchCount() const;
    size_t InstanceCount() const { return m_instanceCount; }

private:
    MeshDetail DetailOf(PrimitiveMesh mesh, const Matrix4x4& model) const;
    bool InShadowReach(PrimitiveMesh mesh, const Matrix4x4& model) const;

    struct KeyHash {
        size_t operator()(const BatchKey& key) const;
    };
    void DropUnusedBatches();

    std::vector<InstanceBatch> m_batches;
    std::vector<bool> m_usedLastFrame;
    std::unordered_map<BatchKey, size_t, KeyHash> m_index;
    size_t m_instanceCount = 0;
    DetailView m_detailView;
    bool m_hasDetailView = false;
    std::optional<ShadowBox::Reach> m_shadowReach;
};

}  // namespace sky
