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

// A leaf as the split sees it: its bounds and centre copied next to each other, so the passes over a range of
// leaves read one array instead of chasing nodes across the heap.
struct Leaf {
    btDbvtVolume volume;
    btVector3 centre;
    btDbvtNode* node;
};

int BinOf(float centre, float low, float scale) {
    const float at = (centre - low) * scale;  // 0 up to kBins
    return at < static_cast<float>(kBins - 1) ? static_cast<int>(at) : kBins - 1;
}

// Orders leaves[begin, end) into two non-empty halves and returns where the second begins: at the cheapest bin
// boundary along any axis, or in the middle when every centre is the same point.
size_t Split(std::vector<Leaf>& leaves, size_t begin, size_t end) {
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

}  // namespace

void RebuildTree(btDbvt& tree) {
    if (tree.m_leaves < 3)
        return;
    std::vector<Leaf> leaves;
    std::vector<btDbvtNode*> inner;
    leaves.reserve(static_cast<size_t>(tree.m_leaves));
    inner.reserve(static_cast<size_t>(tree.m_leaves));
    std::vector<btDbvtNode*> pending{tree.m_root};
    while (!pending.empty()) {
        btDbvtNode* node = pending.back();
        pending.pop_back();
        if (node->isleaf()) {
            leaves.push_back({node->volume, node->volume.Center(), node});
        } else {
            inner.push_back(node);
            pending.push_back(node->childs[0]);
            pending.push_back(node->childs[1]);
        }
    }

    // Top-down without recursion (a heuristic split may peel one leaf at a time); the inner nodes are linked
    // parents first, so their volumes are then merged in the reverse order.
    struct Range {
        size_t begin, end;
        btDbvtNode* parent;
        int side;
    };
    std::vector<Range> ranges{{0, leaves.size(), nullptr, 0}};
    size_t linked = 0;
    while (!ranges.empty()) {
        const Range range = ranges.back();
        ranges.pop_back();
        btDbvtNode* node = nullptr;
        if (range.end - range.begin == 1) {
            node = leaves[range.begin].node;
        } else {
            node = inner[linked++];
            const size_t middle = Split(leaves, range.begin, range.end);
            ranges.push_back({middle, range.end, node, 1});
            ranges.push_back({range.begin, middle, node, 0});
        }
        node->parent = range.parent;
        (range.parent ? range.parent->childs[range.side] : tree.m_root) = node;
    }
    for (size_t i = linked; i-- > 0;)
        Merge(inner[i]->childs[0]->volume, inner[i]->childs[1]->volume, inner[i]->volume);
}

}  // namespace sky
