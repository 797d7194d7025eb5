#pragma once
// Rebuilding a Bullet bounding-volume tree top-down.
//
// Bullet grows its tree one insertion at a time, each leaf going down the branch whose centre is nearest. For
// the still objects of a city (thousands of boxes of every size, many of them crowded at street level) that
// leaves a tree in which a one-metre ray still overlaps some forty inner nodes; split top-down by the surface
// area heuristic the same leaves give about eleven. Every query and every pair search against the tree walks
// that many fewer nodes.

#include <cstddef>
#include <vector>

class btDbvt;
struct btDbvtNode;

namespace sky {

/// Re-links a tree's inner nodes over its leaves, splitting each group of leaves where the summed surface
/// areas of the two halves, each weighted by its number of leaves, are least (binned along each axis). The
/// leaves themselves, and so everything that points at them, stay as they are; no node is allocated or freed.
/// The rebuilder keeps its scratch lists with room for `room` leaves (the most the tree may come to hold), so
/// rebuilds allocate nothing until the tree outgrows the room given before.
class TreeRebuilder {
public:
    TreeRebuilder();
    ~TreeRebuilder();
    void Rebuild(btDbvt& tree, size_t room = 0);

private:
    struct Leaf;
    struct Range;
    size_t Split(size_t begin, size_t end);

    std::vector<Leaf> m_leaves;
    std::vector<btDbvtNode*> m_inner;
    std::vector<btDbvtNode*> m_pending;
    std::vector<Range> m_ranges;
};

}  // namespace sky
