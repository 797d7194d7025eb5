/*
 * Hooks into Bullet's dispatcher for pairs of boxes. When an algorithm is requested, the create
 * function reads the contact-response flags of both objects and hands back either Bullet's box-box
 * algorithm or a trigger algorithm built in the dispatcher's memory. The trigger algorithm keeps
 * one manifold for its whole life; each time it is processed it empties the manifold, runs the
 * separating-axis test and puts one point back if the boxes overlap. The flags are read only at
 * creation, so an existing algorithm does not switch kind when they change.
 */
#include "platform/physics/TriggerBoxes.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <new>

namespace sky {

namespace {

// Keeps a manifold of at most one point: present while the boxes overlap.
class TriggerBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                        const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b), m_manifold(info.m_manifold) {
        // A manifold passed in through the construction info is borrowed: m_ownManifold stays
        // false, and the destructor leaves it for its owner to release.
        if (!m_manifold) {
            m_manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            m_ownManifold = true;
        }
    }

    ~TriggerBoxAlgorithm() override {
        if (m_ownManifold)
            m_dispatcher->releaseManifold(m_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        result->setPersistentManifold(m_manifold);
        // Bullet's manifolds keep their points from step to step. Emptying this one first makes
        // "no points" mean "apart" and stops points from piling up.
        m_manifold->clearManifold();
        // The casts are unchecked, so this algorithm may be registered only for pairs in which
        // both shapes are btBoxShape.
        const auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
        const auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
        if (BoxesOverlap(boxA->getHalfExtentsWithMargin(), a->getWorldTransform(),
                         boxB->getHalfExtentsWithMargin(), b->getWorldTransform())) {
            // Only the point's presence carries meaning: the normal is a fixed up vector and the
            // position is simply B's centre. The distance of 0 keeps the point within the
            // manifold's breaking threshold, beyond which Bullet discards it.
            result->addContactPoint(btVector3(0, 1, 0), b->getWorldTransform().getOrigin(), 0);
        }
    }

    // A fraction of 1 is the whole step, so this pair never shortens a continuous motion.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_ownManifold)
            manifolds.push_back(m_manifold);
    }

private:
    btPersistentManifold* m_manifold;
    bool m_ownManifold = false;
};

class BoxPairAlgorithms final : public btCollisionAlgorithmCreateFunc {
public:
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // One side without contact response is enough for the overlap test, so two triggers take
        // that path as well.
        if (a->getCollisionObject()->hasContactResponse() && b->getCollisionObject()->hasContactResponse())
            return m_solid.CreateCollisionAlgorithm(info, a, b);
        // The dispatcher owns this memory. Bullet runs the destructor and gives the block back
        // itself, hence placement new and no matching delete.
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxAlgorithm));
        return new (memory) TriggerBoxAlgorithm(info, a, b);
    }

private:
    btBoxBoxCollisionAlgorithm::CreateFunc m_solid;
};

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeBoxPairAlgorithms() {
    return std::make_unique<BoxPairAlgorithms>();
}

// The separating-axis test of two boxes (as in Ericson's Real-Time Collision Detection, 4.4.1): B is taken
// into A's frame, then A's three axes, B's three and the nine cross products are tried in turn. The small
// addition to each rotation term keeps a cross product of two near-parallel edges from passing for an axis.
bool BoxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB,
                  const btTransform& poseB) {
    constexpr btScalar kParallel = 1e-6f;
    const btMatrix3x3 r = poseA.getBasis().transposeTimes(poseB.getBasis());  // r[i][j]: A's axis i · B's j
    // A vector times a matrix multiplies by the transpose, which here expresses the offset between
    // the centres in A's axes.
    const btVector3 t = (poseB.getOrigin() - poseA.getOrigin()) * poseA.getBasis();
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
    }
    for (int i = 0; i < 3; ++i) {
        // Half the length of B's shadow on A's axis i. Two unrotated unit cubes 1.2 apart along x
        // give 1.2 > 0.5 + 0.5 and are separate; at exactly 1.0 the comparison fails, so touching
        // boxes count as overlapping.
        const btScalar reachB = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (std::fabs(t[i]) > halfA[i] + reachB)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar reachA = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
        // Since t is in A's frame, its dot product with column j of r is the offset along B's axis
        // j.
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(along) > reachA + halfB[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // A's axis i is perpendicular to its own cross product, so halfA[i] drops out, and
            // halfB[j] likewise. The axis is not normalised: both sides of the comparison carry
            // the same length factor.
            const btScalar reachA = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
            const btScalar reachB = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB)
                return false;
        }
    }
    return true;
}

}  // namespace sky
