#pragma once
// Box against box where one side is a trigger. A trigger's hooks carry no contact points, only whether the two
// overlap, yet Bullet's box-box algorithm clips faces into a full contact manifold, thousands of instructions,
// for every such pair in every step (each car's door trigger, resting in the street, cost that all game long).
// For these pairs a separating-axis test decides, and one point in the manifold stands for "overlapping"; pairs
// of two solid boxes keep Bullet's algorithm.

#include <memory>

class btCollisionAlgorithmCreateFunc;
class btTransform;
class btVector3;

namespace sky {

/// The box-box algorithms for a dispatcher: the overlap test for trigger pairs, Bullet's for solid pairs.
std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeBoxPairAlgorithms();

/// Whether two boxes (half extents and poses) overlap: none of the 15 axes of two boxes separates them.
bool BoxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB, const btTransform& poseB);

}  // namespace sky
