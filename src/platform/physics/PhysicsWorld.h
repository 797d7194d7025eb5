#pragma once
// The physics subsystem: one Bullet world per scene World.
//
// Each fixed step (FixedSimulate, after every FixedUpdate and the physics-mode animators):
//   1. transforms written since the last step are copied into Bullet (teleports, kinematic targets, moved
//      static colliders, changed layers); non-finite poses are refused with an error naming the object
//   2. one Bullet step of exactly the fixed step time
//   3. dynamic bodies write their pose into their transforms
//   4. contact hooks: OnTriggerEnter/Stay/Exit and OnCollisionEnter/Stay/Exit (see ContactDispatcher.h)
// Queries may run at any time. They see the poses of the last step plus what was pushed in since (Rigidbody
// SetPosition / SetRotation, CharacterController moves, shape edits); other transform writes arrive with the
// next step.
// Settings section "physics": "gravity" [x, y, z] in m/s² (default [0, -9.81, 0]).

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Subsystem.h"

class btDbvtBroadphase;
struct btDbvtNode;
class btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSphereShape;
class btTransform;

namespace sky {

class CharacterController;
class Collider;
class GameObject;
class ContactDispatcher;
class TreeRebuilder;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
public:
    /// Longest ray or sweep, metres: an "infinite" query stops here.
    static constexpr float kMaxQueryDistance = 100000.0f;
    /// Gravity when the settings name none, m/s².
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    /// An empty Bullet world with gravity from the "physics" settings.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// One physics step and its contact hooks (the phases at the top of this file).
    void FixedSimulate(float stepTime) override;

    /// World gravity, m/s².
    const Vector3& Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity);

    // Queries. Hits report the nearest collider; pointers in results are valid until the next step.
    /// A ray from origin along direction (any length, normalised here), up to maxDistance metres.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kMaxQueryDistance, LayerMask mask = LayerMask::DefaultRaycastLayers(),
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    /// A ray without a hit record.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kMaxQueryDistance,
                 LayerMask mask = LayerMask::DefaultRaycastLayers(),
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    /// A sphere of `radius` swept from origin along direction; colliders it starts inside report distance 0.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = kMaxQueryDistance, LayerMask mask = LayerMask::DefaultRaycastLayers(),
                    QueryTriggers triggers = QueryTriggers::Collide) const;
    /// Every collider touching or inside the sphere, in the order the colliders first joined the world;
    /// `results` is cleared first. Returns the count.
    size_t OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                         LayerMask mask = LayerMask::DefaultRaycastLayers(),
                         QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Visits every collider in the world (enabled, on an active object), in the order they joined it.
    void ForEachCollider(const std::function<void(const Collider&)>& visit) const;

    // Registration (called by the components of this module from their lifecycle hooks).
    void AddCollider(Collider& collider);
    /// Takes the collider out; its contacts end with exits first.
    void RemoveCollider(Collider& collider);
    /// The collider's shape, trigger switch or centre changed.
    void RebuildCollider(Collider& collider);
    /// Puts the body in and gathers the colliders it owns.
    void AddBody(Rigidbody& body);
    /// Takes the body out; its colliders become static or join a body further up.
    void RemoveBody(Rigidbody& body);
    /// The body's kinematic switch or layer changed: it re-enters Bullet with fresh pair filters.
    void RefilterBody(Rigidbody& body);
    /// Copies the body's transform into Bullet now if it was written since (teleport or kinematic target).
    void SyncBody(Rigidbody& body);
    /// Copies a static collider's or trigger's transform into Bullet now if it was written since.
    void SyncCollider(Collider& collider);
    /// A Bullet object got a new shape: its cached pairs and bounds are renewed.
    void ShapeReplaced(btCollisionObject& object);
    /// The world pose of a collider's shape: its transform with the scaled centre applied.
    static btTransform ShapePose(const Collider& collider);

    /// The collider a Bullet object stands for (childIndex picks a compound child), or null.
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    btDiscreteDynamicsWorld& BulletWorld() const { return *m_dynamicsWorld; }
    const ContactDispatcher& Contacts() const { return *m_contacts; }
    /// Whether objects on the two layers collide (the project's collision matrix).
    bool LayersCollide(int a, int b) const;
    /// Logs "physics: <what> of '<object path>' is not finite (…); ignored" and returns true when it is not.
    static bool RefuseNonFinite(const Vector3& value, const char* what, const GameObject& object);

private:
    void ReadSettings();
    void SyncFromTransforms();
    void WriteBack();
    /// Rebuilds the broadphase's tree of still objects after objects joined it.
    void RefreshFixedTree();
    /// Puts a collider's own Bullet object (static or trigger) into the world.
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    /// Registers the object with its layer as filter group and the layer's collision-matrix row as mask.
    void AddToBullet(btCollisionObject& object, int layer);
    /// Takes a collider's own object out again (a static one from the broadphase, where it lives alone).
    void RemoveFromBullet(btCollisionObject& object);
    /// Colliders on the body's object and below re-decide which body they belong to.
    void ReattachColliders(GameObject& root);
    /// The nearest enabled rigid body on the collider's object or its parents, or null.
    static Rigidbody* FindAttachedBody(const Collider& collider);
    bool SweepSphere(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                     float maxDistance, LayerMask mask, QueryTriggers triggers) const;

    Vector3 m_gravity = kDefaultGravity;
    std::unique_ptr<btCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_boxPairs;  ///< outlives the dispatcher that points at it
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamicsWorld;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    std::unique_ptr<ContactDispatcher> m_contacts;
    std::unique_ptr<TreeRebuilder> m_fixedTreeRebuilder;
    std::unique_ptr<btSphereShape> m_querySphere;      ///< reused by OverlapSphere
    std::unique_ptr<btCollisionObject> m_queryObject;  ///< reused by OverlapSphere

    std::vector<Collider*> m_colliders;  ///< registered (enabled) colliders, in registration order
    std::vector<Collider*> m_movedColliders;  ///< reused by SyncFromTransforms
    std::vector<Rigidbody*> m_bodies;    ///< registered bodies, in registration order
    mutable std::vector<const btDbvtNode*> m_walkStack;  ///< reused by the ray and sweep queries
    uint64_t m_nextSerial = 1;
    bool m_fixedTreeChanged = false;  ///< objects joined the broadphase's tree of still objects since its rebuild
    static constexpr int kStepsBetweenTreeRebuilds = 50;  ///< a second
    int m_stepsSinceTreeRebuild = kStepsBetweenTreeRebuilds;
};

}  // namespace sky
