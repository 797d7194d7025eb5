#include "platform/physics/TreeRebuild.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace sky {

namespace {

constexpr int kBins = 16;

float SurfaceArea(const btDbvtVolume& volume) {
    const btVector3 size = volume.Lengths();
    return size.x() * size.y() + size.y() * size.z() + size.z() * size.x();
}

// Leaves counted into one box: a bin along an axis, or the bins on one side of a split.
struct Bin {
    btDbvtVolume volume;
    int count = 0;

    void Add(const btDbvtVolume& other, int leaves) {
        if (leaves == 0)
            return;
        if (count == 0) {
            volume = other;
        } else {
            Merge(volume, other, volume);
        }
        count += leaves;
    }
    float Cost() const { return count == 0 ? 0 : SurfaceArea(volume) * static_cast<float>(count); }
};

int BinOf(float centre, float low, float scale) {
    const float at = (centre - low) * scale;  // 0 up to kBins
    return at < static_cast<float>(kBins - 1) ? static_cast<int>(at) : kBins - 1;
}

}  // namespace

// A leaf as the split sees it: its bounds and centre copied next to each other, so the passes over a range of
// leaves read one array instead of chasing nodes across the heap.
struct TreeRebuilder::Leaf {
    btDbvtVolume volume;
    btVector3 centre;
    btDbvtNode* node;
};

struct TreeRebuilder::Range {
    size_t begin, end;
    btDbvtNode* parent;
    int side;
};

TreeRebuilder::TreeRebuilder() = default;
TreeRebuilder::~TreeRebuilder() = default;

// Orders m_leaves[begin, end) into two non-empty halves and returns where the second begins: at the cheapest
// bin boundary along any axis, or in the middle when every centre is the same point.
size_t TreeRebuilder::Split(size_t begin, size_t end) {
    std::vector<Leaf>& leaves = m_leaves;
    btVector3 low = leaves[begin].centre;
    btVector3 high = low;
    for (size_t i = begin + 1; i < end; ++i) {
        low.setMin(leaves[i].centre);
        high.setMax(leaves[i].centre);
    }
    float bestCost = SIMD_INFINITY;
    int bestAxis = -1;
    int bestBin = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = high[axis] - low[axis];
        if (!(extent > 0))
            continue;
        const float scale = kBins / extent;
        if (!std::isfinite(scale))
            continue;
        std::array<Bin, kBins> bins{};
        for (size_t i = begin; i < end; ++i)
            bins[BinOf(leaves[i].centre[axis], low[axis], scale)].Add(leaves[i].volume, 1);
        // below[b]: the half that holds bins 0..b; the other half is summed from the top down.
        std::array<Bin, kBins> below{};
        for (int b = 0; b < kBins; ++b) {
            below[b] = b > 0 ? below[b - 1] : Bin{};
            below[b].Add(bins[b].volume, bins[b].count);
        }
        Bin above;
        for (int b = kBins - 1; b > 0; --b) {
            above.Add(bins[b].volume, bins[b].count);
            if (above.count == 0 || below[b - 1].count == 0)
                continue;
            const float cost = below[b - 1].Cost() + above.Cost();
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = b;
            }
        }
    }
    if (bestAxis < 0)
        return begin + (end - begin) / 2;
    const float start = low[bestAxis];
    const float scale = kBins / (high[bestAxis] - start);
    const auto middle = std::partition(leaves.begin() + static_cast<std::ptrdiff_t>(begin),
                                       leaves.begin() + static_cast<std::ptrdiff_t>(end), [&](const Leaf& leaf) {
                                           return BinOf(leaf.centre[bestAxis], start, scale) < bestBin;
                                       });
    return static_cast<size_t>(middle - leaves.begin());
}

void TreeRebuilder::Rebuild(btDbvt& tree, size_t room) {
    if (tree.m_leaves < 3)
        return;
    room = std::max(room, static_cast<size_t>(tree.m_leaves));
    m_leaves.reserve(room);
    m_inner.reserve(room);
    m_pending.reserve(room);
    m_ranges.reserve(room);
    m_leaves.clear();
    m_inner.clear();
    m_pending.assign(1, tree.m_root);
    while (!m_pending.empty()) {
        btDbvtNode* node = m_pending.back();
        m_pending.pop_back();
        if (node->isleaf()) {
            m_leaves.push_back({node->volume, node->volume.Center(), node});
        } else {
            m_inner.push_back(node);
            m_pending.push_back(node->childs[0]);
            m_pending.push_back(node->childs[1]);
        }
    }

    // Top-down without recursion (a heuristic split may peel one leaf at a time); the inner nodes are linked
    // parents first, so their volumes are then merged in the reverse order.
    m_ranges.assign(1, {0, m_leaves.size(), nullptr, 0});
    size_t linked = 0;
    while (!m_ranges.empty()) {
        const Range range = m_ranges.back();
        m_ranges.pop_back();
        btDbvtNode* node = nullptr;
        if (range.end - range.begin == 1) {
            node = m_leaves[range.begin].node;
        } else {
            node = m_inner[linked++];
            const size_t middle = Split(range.begin, range.end);
            m_ranges.push_back({middle, range.end, node, 1});
            m_ranges.push_back({range.begin, middle, node, 0});
        }
        node->parent = range.parent;
        (range.parent ? range.parent->childs[range.side] : tree.m_root) = node;
    }
    for (size_t i = linked; i-- > 0;)
        Merge(m_inner[i]->childs[0]->volume, m_inner[i]->childs[1]->volume, m_inner[i]->volume);
}

}  // namespace sky
