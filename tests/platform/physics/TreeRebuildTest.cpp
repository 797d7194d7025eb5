// The broadphase's tree of still objects, rebuilt top-down: the same leaves, every link and volume right, and far
// fewer nodes in a short ray's way than in the tree Bullet grows one insertion at a time.
#include "platform/physics/TreeRebuild.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

namespace sky::test {
namespace {

btDbvtVolume Box(float x, float y, float z, float sx, float sy, float sz) {
    return btDbvtVolume::FromCE(btVector3(x, y, z), btVector3(sx, sy, sz) * 0.5f);
}

// A street grid's worth of still objects, buildings, kerbs and street furniture, inserted in a shuffled order;
// then large boxes that came to rest later (a ground slab under them all, squares).
std::vector<btDbvtVolume> City() {
    std::vector<btDbvtVolume> boxes;
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 14; ++j) {
            const float x = -186 + 28.6f * static_cast<float>(i);
            const float z = -186 + 28.6f * static_cast<float>(j);
            boxes.push_back(Box(x, 10 + static_cast<float>((i * 7 + j * 3) % 5) * 4, z, 17, 20, 17));
            boxes.push_back(Box(x, 0.1f, z + 10, 24, 0.2f, 1));
            for (int k = 0; k < 5; ++k)
                boxes.push_back(Box(x - 10 + static_cast<float>(k) * 5, 1, z - 11, 0.3f, 2, 0.3f));
        }
    }
    std::shuffle(boxes.begin(), boxes.end(), std::mt19937(7));
    boxes.push_back(Box(0, -0.5f, 0, 400, 1, 400));
    for (int k = 0; k < 6; ++k)
        boxes.push_back(Box(-150 + static_cast<float>(k) * 60, 0.5f, 0, 40, 1, 40));
    return boxes;
}

struct Tree {
    btDbvt tree;
    std::vector<btDbvtNode*> leaves;

    explicit Tree(const std::vector<btDbvtVolume>& boxes) {
        for (size_t i = 0; i < boxes.size(); ++i)
            leaves.push_back(tree.insert(boxes[i], reinterpret_cast<void*>(i + 1)));
    }
};

enum class Bounds { Tight, Containing };

// Walks the tree checking every link and volume (the rebuild gives each inner node its children's bounds;
// Bullet's own edits keep them containing); returns the leaves it reached.
std::set<const btDbvtNode*> CheckedLeaves(const btDbvt& tree, Bounds bounds) {
    std::set<const btDbvtNode*> leaves;
    if (!tree.m_root)
        return leaves;
    EXPECT_EQ(tree.m_root->parent, nullptr);
    std::vector<const btDbvtNode*> pending{tree.m_root};
    while (!pending.empty()) {
        const btDbvtNode* node = pending.back();
        pending.pop_back();
        if (node->isleaf()) {
            EXPECT_TRUE(leaves.insert(node).second) << "a leaf reached twice";
            continue;
        }
        btDbvtVolume merged;
        Merge(node->childs[0]->volume, node->childs[1]->volume, merged);
        if (bounds == Bounds::Tight) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(merged.Mins()[axis], node->volume.Mins()[axis]) << "an inner volume wider than needed";
                EXPECT_EQ(merged.Maxs()[axis], node->volume.Maxs()[axis]) << "an inner volume wider than needed";
            }
        } else {
            EXPECT_TRUE(node->volume.Contain(merged)) << "an inner volume that does not hold its children";
        }
        for (const btDbvtNode* child : node->childs) {
            EXPECT_EQ(child->parent, node);
            pending.push_back(child);
        }
    }
    return leaves;
}

// Nodes whose volume a segment's bounds overlap: what a ray query or a pair search has to open.
int NodesInTheWay(const btDbvt& tree, const btVector3& from, const btVector3& to) {
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    const btDbvtVolume segment = btDbvtVolume::FromMM(low, high);
    int opened = 0;
    std::vector<const btDbvtNode*> pending{tree.m_root};
    while (!pending.empty()) {
        const btDbvtNode* node = pending.back();
        pending.pop_back();
        if (!Intersect(node->volume, segment))
            continue;
        ++opened;
        if (node->isinternal()) {
            pending.push_back(node->childs[0]);
            pending.push_back(node->childs[1]);
        }
    }
    return opened;
}

struct RebuildCase {
    const char* name;
    std::vector<btDbvtVolume> boxes;
};

class TreeRebuildTest : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(TreeRebuildTest, KeepsEveryLeafAndLinksThemRight) {
    Tree built(GetParam().boxes);
    TreeRebuilder().Rebuild(built.tree);
    EXPECT_EQ(built.tree.m_leaves, static_cast<int>(built.leaves.size()));
    const std::set<const btDbvtNode*> reached = CheckedLeaves(built.tree, Bounds::Tight);
    EXPECT_EQ(reached, std::set<const btDbvtNode*>(built.leaves.begin(), built.leaves.end()));
    // The tree stays Bullet's own: a leaf removed and one inserted afterwards keep it whole.
    if (!built.leaves.empty()) {
        built.tree.remove(built.leaves.front());
        built.tree.insert(Box(1, 2, 3, 1, 1, 1), nullptr);
        EXPECT_EQ(CheckedLeaves(built.tree, Bounds::Containing).size(), built.leaves.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeRebuildTest,
    ::testing::Values(RebuildCase{"Empty", {}}, RebuildCase{"OneLeaf", {Box(0, 0, 0, 1, 1, 1)}},
                      RebuildCase{"TwoLeaves", {Box(0, 0, 0, 1, 1, 1), Box(5, 0, 0, 1, 1, 1)}},
                      RebuildCase{"ThreeLeaves", {Box(0, 0, 0, 1, 1, 1), Box(5, 0, 0, 1, 1, 1), Box(9, 9, 9, 2, 2, 2)}},
                      RebuildCase{"OnePointManyTimes", std::vector<btDbvtVolume>(300, Box(4, 4, 4, 1, 1, 1))},
                      RebuildCase{"NestedAboutOneCentre",
                                  [] {
                                      std::vector<btDbvtVolume> nested;
                                      for (int i = 1; i <= 100; ++i) {
                                          const float size = static_cast<float>(i);
                                          nested.push_back(Box(0, 0, 0, size, size, size));
                                      }
                                      return nested;
                                  }()},
                      RebuildCase{"ACity", City()}),
    [](const ::testing::TestParamInfo<RebuildCase>& c) { return std::string(c.param.name); });

TEST(TreeRebuildQualityTest, ARebuildOfATreeNoLargerThanTheLastAllocatesNothing) {
    Tree city(City());
    TreeRebuilder rebuilder;
    rebuilder.Rebuild(city.tree);
    city.tree.remove(city.leaves.back());
    const int64_t before = HeapAllocations();
    rebuilder.Rebuild(city.tree);
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_EQ(CheckedLeaves(city.tree, Bounds::Tight).size(), city.leaves.size() - 1);
}

TEST(TreeRebuildQualityTest, AShortRayDownToTheStreetOpensAFractionOfTheNodes) {
    const std::vector<btDbvtVolume> city = City();
    Tree grown(city);
    Tree rebuilt(city);
    TreeRebuilder().Rebuild(rebuilt.tree);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-195, 195);
    long grownNodes = 0;
    long rebuiltNodes = 0;
    for (int i = 0; i < 500; ++i) {
        const btVector3 from(across(random), 1.2f, across(random));  // a wheel's suspension ray
        const btVector3 to = from - btVector3(0, 1, 0);
        grownNodes += NodesInTheWay(grown.tree, from, to);
        rebuiltNodes += NodesInTheWay(rebuilt.tree, from, to);
    }
    EXPECT_LT(rebuiltNodes * 3, grownNodes * 2) << "grown " << grownNodes / 500.0 << " a ray, rebuilt "
                                            << rebuiltNodes / 500.0;
}

}  // namespace
}  // namespace sky::test
