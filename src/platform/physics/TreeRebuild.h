#pragma once
// Rebuilding a Bullet bounding-volume tree top-down.
//
// Bullet grows its tree one insertion at a time, each leaf going down the branch whose centre is nearest. For
// the still objects of a city (thousands of boxes of every size, many of them crowded at street level) that
// leaves a tree in which a one-metre ray still overlaps some forty inner nodes; split top-down by the surface
// area heuristic the same leaves give about eleven. Every query and every pair search against the tree walks
// that many fewer nodes.

class btDbvt;

namespace sky {

/// Re-links the tree's inner nodes over its leaves, splitting each group of leaves where the summed surface
/// areas of the two halves, each weighted by its number of leaves, are least (binned along each axis). The
/// leaves themselves, and so everything that points at them, stay as they are; no node is allocated or freed.
void RebuildTree(btDbvt& tree);

}  // namespace sky
