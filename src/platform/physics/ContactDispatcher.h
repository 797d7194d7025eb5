#pragma once
// Turns Bullet's contact manifolds into the trigger and collision hooks, once per fixed step.
//
// Rules:
// - A pair of colliders is touching while Bullet keeps a contact point between them. Pairs with a trigger
//   call OnTrigger*; other pairs call OnCollision*, and only when at least one side is a dynamic
//   (non-kinematic) body. Trigger pairs need at least one rigid body (kinematic counts) or character
//   controller: two static colliders never report.
// - Enter runs on the step a pair starts touching, Stay on each later step, Exit once when it stops, when
//   either collider is disabled or switches trigger, or when its object is deactivated or removed.
// - Hooks run on the enabled behaviours of each collider's object and, when the collider sits on a child of
//   its rigid body, on the body's object too. Hooks may disable colliders or remove objects: exits caused
//   that way run right after the current round of hooks, while both colliders still exist.

#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/scene/Object.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace sky {

class Collider;
class GameObject;

class ContactDispatcher {
public:
    /// Collects the touching pairs of this step and runs enter / stay / exit.
    void Dispatch(btCollisionDispatcher& dispatcher);
    /// Ends every contact of the collider with one exit (it leaves the world or switches trigger).
    void EndContactsOf(const Collider& collider);
    /// The touching pairs the last step followed: only those where a component on either side listens.
    size_t FollowedPairs() const { return m_previous.size(); }

private:
    struct Pair {
        Handle a;  ///< the collider with the lower handle index
        Handle b;
        bool trigger = false;
        bool aIsBody0 = true;                            ///< which side of the manifold is a
        bool entered = false;                            ///< its enter hooks have run
        const btPersistentManifold* manifold = nullptr;  ///< this step's points (null outside Dispatch)
        bool operator<(const Pair& other) const;
        bool SameColliders(const Pair& other) const { return a == other.a && b == other.b; }
    };
    enum class Phase { Enter, Stay, Exit };  ///< also the index into the hook tables

    void CollectPairs(btCollisionDispatcher& dispatcher);
    void RunRound();
    void RunEndedContacts();
    /// Runs the hooks on both sides; false when a side is gone or out of the world.
    bool RunHooks(const Pair& pair, Phase phase);
    /// Runs the hook on the receivers of the collider's object and of its body's object when different.
    void Deliver(Collider& self, Collider& other, const Pair& pair, bool selfIsA, Phase phase);
    void DeliverTo(GameObject& object, Collider& self, Collider& other, const Pair& pair, bool selfIsA,
                   Phase phase);
    void FillCollision(Collider& self, Collider& other, const Pair& pair, bool selfIsA, Phase phase);

    std::vector<Pair> m_previous;  ///< touching pairs of the last step, sorted
    std::vector<Pair> m_current;   ///< this step's pairs, sorted
    std::vector<Handle> m_ended;   ///< colliders whose contacts end with the next round of exits
    std::vector<Pair> m_exits;     ///< exits of ended colliders, being run
    bool m_dispatching = false;
    bool m_filled = false;  ///< m_collision describes the side being delivered
    Collision m_collision;  ///< reused record (its contact list keeps its capacity)
};

}  // namespace sky
