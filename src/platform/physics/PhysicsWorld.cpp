#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TreeRebuild.h"
#include "platform/physics/TriggerBoxes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// What a Bullet object's user pointer names (its user index says which).
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

Rigidbody* OwningBody(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyObject)
        return static_cast<Rigidbody*>(object.getUserPointer());
    if (object.getUserIndex() == kColliderObject) {
        return static_cast<const Collider*>(object.getUserPointer())->AttachedRigidbody();
    }
    return nullptr;
}

// Broadphase pairs: the collision matrix (filter group = layer bit, mask = the layer's matrix row), never two
// parts of one body, never two static colliders, and no contact pair without a dynamic body to respond.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject())
            return false;
        const Rigidbody* bodyA = OwningBody(*a);
        if (bodyA && bodyA == OwningBody(*b))
            return false;
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        return trigger || !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }
};

bool ReadGravity(const nlohmann::json& section, Vector3& gravity) {
    const auto it = section.find("gravity");
    if (it == section.end())
        return true;
    if (!it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number(); })) {
        return false;
    }
    gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return gravity.IsFinite();
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : Subsystem(world),
      m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_boxPairs(MakeBoxPairAlgorithms()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamicsWorld(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                                m_solver.get(), m_configuration.get())),
      m_filter(std::make_unique<PairFilter>()),
      m_contacts(std::make_unique<ContactDispatcher>()),
      m_fixedTreeRebuilder(std::make_unique<TreeRebuilder>()),
      m_querySphere(std::make_unique<btSphereShape>(1.0f)),
      m_queryObject(std::make_unique<btCollisionObject>()) {
    m_dynamicsWorld->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, m_boxPairs.get());
    // Bounds are refreshed for awake objects only; whatever we move ourselves is refreshed where we move it.
    m_dynamicsWorld->setForceUpdateAllAabbs(false);
    m_queryObject->setCollisionShape(m_querySphere.get());
    ReadSettings();
    m_dynamicsWorld->setGravity(ToBullet(m_gravity));
}

// Components outliving the subsystem (world teardown order) must not call back into it.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : m_colliders) {
        if (collider->m_object) {
            RemoveFromBullet(*collider->m_object);
            collider->GetTransform().Unwatch();
        }
        collider->m_object.reset();
        collider->m_physics = nullptr;
    }
    for (Rigidbody* body : m_bodies) {
        m_dynamicsWorld->removeRigidBody(body->m_body.get());
        body->m_body.reset();
        body->m_compound.reset();
        body->m_colliders.clear();
        body->m_physics = nullptr;
    }
    for (Collider* collider : m_colliders)
        collider->m_shape.reset();
}

void PhysicsWorld::ReadSettings() {
    const nlohmann::json& section = GetWorld().Settings().Section("physics");
    if (!ReadGravity(section, m_gravity)) {
        Log::Error(Concat("physics: settings section \"physics\": \"gravity\" is ",
                          JsonPreview(section.at("gravity")),
                          "; expected [x, y, z] (finite numbers, m/s²); using [0, -9.81, 0]"));
        m_gravity = kDefaultGravity;
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!gravity.IsFinite()) {
        Log::Error("physics: gravity is not finite; ignored");
        return;
    }
    m_gravity = gravity;
    m_dynamicsWorld->setGravity(ToBullet(gravity));
    for (Rigidbody* body : m_bodies)
        body->ApplyGravity();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return GetWorld().Settings().LayersCollide(a, b);
}

bool PhysicsWorld::RefuseNonFinite(const Vector3& value, const char* what, const GameObject& object) {
    if (value.IsFinite())
        return false;
    Log::Error(Concat("physics: ", what, " of '", object.Path(), "' is not finite (", value.x, ", ", value.y,
                      ", ", value.z, "); ignored"));
    return true;
}

// ---- the step ----

void PhysicsWorld::FixedSimulate(float stepTime) {
    SyncFromTransforms();
    m_dynamicsWorld->stepSimulation(stepTime, 0);
    RefreshFixedTree();
    WriteBack();
    m_contacts->Dispatch(*m_dispatcher);
}

// Bullet moves an object that has kept still for two steps into a tree of its own, inserting it where its
// centre is nearest and never rebalancing: a city's statics then make a tree in which a one-metre ray still
// overlaps some forty nodes, and a large object that comes to rest late swells every node on its way down. Every
// query and every pair search against the statics pays for that (docs/physics.md). Bullet marks a step that
// moved objects into that tree by restarting its own pass over it (a reordering of the nodes in memory, which
// the rebuild makes moot); the tree is then rebuilt, at most once in kStepsBetweenTreeRebuilds steps.
void PhysicsWorld::RefreshFixedTree() {
    if (m_broadphase->m_fixedleft > 0) {
        m_broadphase->m_fixedleft = 0;
        m_fixedTreeChanged = true;
    }
    if (m_stepsSinceTreeRebuild < kStepsBetweenTreeRebuilds)
        ++m_stepsSinceTreeRebuild;
    if (!m_fixedTreeChanged || m_stepsSinceTreeRebuild < kStepsBetweenTreeRebuilds)
        return;
    // Every object of the broadphase may come to rest: room for all of them.
    btDbvt (&sets)[2] = m_broadphase->m_sets;
    m_fixedTreeRebuilder->Rebuild(sets[1], static_cast<size_t>(sets[0].m_leaves + sets[1].m_leaves));
    m_fixedTreeChanged = false;
    m_stepsSinceTreeRebuild = 0;
}

void PhysicsWorld::SyncFromTransforms() {
    for (Rigidbody* body : m_bodies) {
        SyncBody(*body);
        body->m_impactVelocity = FromBullet(body->m_body->getLinearVelocity());
    }
    // Static colliders and triggers are many and mostly still: only those whose transform moved are visited.
    GetWorld().TakeMovedTransforms([this](Transform& moved) {
        m_movedColliders.clear();
        moved.GetGameObject().GetComponents(m_movedColliders);
        for (Collider* collider : m_movedColliders)
            SyncCollider(*collider);
    });
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    if (body.GetGameObject().Layer() != body.m_seenLayer)
        RefilterBody(body);
    const Transform& transform = body.GetTransform();
    if (transform.Version() != body.m_seenVersion) {
        body.m_seenVersion = transform.Version();
        const Vector3 position = transform.Position();
        const Quaternion rotation = transform.Rotation();
        if (RefuseNonFinite(position, "position", body.GetGameObject()))
            return;
        const btTransform pose = ToBullet(rotation, position);
        // A kinematic body moves to its target during the step (Bullet derives its velocity from the move);
        // a dynamic body is teleported.
        body.m_body->setWorldTransform(pose);
        if (!body.m_isKinematic)
            body.m_body->setInterpolationWorldTransform(pose);
        body.m_body->activate(true);
        m_dynamicsWorld->updateSingleAabb(body.m_body.get());
    }
    if (body.RefreshChildOffsets())
        m_dynamicsWorld->updateSingleAabb(body.m_body.get());
}

// Static colliders and triggers have their own Bullet object; compound children are handled by their body.
void PhysicsWorld::SyncCollider(Collider& collider) {
    if (!collider.m_object)
        return;
    const Transform& transform = collider.GetTransform();
    if (transform.Version() == collider.m_seenVersion &&
        collider.GetGameObject().Layer() == collider.m_seenLayer) {
        return;
    }
    collider.m_seenVersion = transform.Version();
    if (collider.GetGameObject().Layer() != collider.m_seenLayer ||
        transform.LossyScale() != collider.m_builtScale) {
        RebuildCollider(collider);
        return;
    }
    if (RefuseNonFinite(transform.Position(), "position", collider.GetGameObject()))
        return;
    collider.m_object->setWorldTransform(ShapePose(collider));
    m_dynamicsWorld->updateSingleAabb(collider.m_object.get());
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* body : m_bodies) {
        if (!body->m_isKinematic && body->m_body->isActive())
            body->WritePoseToTransform();
    }
}

// ---- registration ----

Rigidbody* PhysicsWorld::FindAttachedBody(const Collider& collider) {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->m_physics)
            return body;
    }
    return nullptr;
}

btTransform PhysicsWorld::ShapePose(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    const Quaternion rotation = transform.Rotation();
    return ToBullet(rotation, transform.Position() + rotation * collider.ScaledCenter());
}

void PhysicsWorld::AddToBullet(btCollisionObject& object, int layer) {
    int mask = 0;
    for (int other = 0; other < kLayerCount; ++other) {
        if (LayersCollide(layer, other))
            mask |= static_cast<int>(1u << other);
    }
    const int group = static_cast<int>(1u << layer);
    if (auto* body = btRigidBody::upcast(&object)) {
        m_dynamicsWorld->addRigidBody(body, group, mask);
    } else if (object.isStaticObject()) {
        // A static collider sleeps, as Bullet's own static bodies do: sleeping bodies resting on it are then
        // left alone instead of colliding with it again every step. It lives in the broadphase only: Bullet's
        // per-step passes (bounds, kinematic state, islands) walk every object of its world, and the thousands
        // of still colliders of a city would cost there every step, while pairs, contacts and queries, which
        // all go through the broadphase, find it as they find any other object.
        object.setActivationState(ISLAND_SLEEPING);
        btVector3 min, max;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        object.setBroadphaseHandle(m_broadphase->createProxy(min, max, object.getCollisionShape()->getShapeType(),
                                                             &object, group, mask, m_dispatcher.get()));
    } else {
        m_dynamicsWorld->addCollisionObject(&object, group, mask);
    }
}

void PhysicsWorld::RemoveFromBullet(btCollisionObject& object) {
    if (btRigidBody::upcast(&object) || !object.isStaticObject()) {
        m_dynamicsWorld->removeCollisionObject(&object);
        return;
    }
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        m_broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher.get());
        m_broadphase->destroyProxy(proxy, m_dispatcher.get());
        object.setBroadphaseHandle(nullptr);
    }
}

void PhysicsWorld::ShapeReplaced(btCollisionObject& object) {
    if (!object.getBroadphaseHandle())
        return;
    m_broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                 m_dispatcher.get());
    m_dynamicsWorld->updateSingleAabb(&object);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_physics)
        return;
    if (collider.m_serial == 0)
        collider.m_serial = m_nextSerial++;
    const Transform& transform = collider.GetTransform();
    collider.m_physics = this;
    collider.m_attachedRigidbody = FindAttachedBody(collider);
    collider.m_builtScale = transform.LossyScale();
    collider.m_seenVersion = transform.Version();
    collider.m_seenLayer = collider.GetGameObject().Layer();
    collider.m_shape = collider.CreateShape(collider.m_builtScale);
    m_colliders.push_back(&collider);
    Rigidbody* body = collider.AttachedRigidbody();
    if (body && !collider.IsTrigger()) {
        body->AttachCollider(collider);
    } else {
        AddStandalone(collider);
    }
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.m_shape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderObject);
    int flags = collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (collider.AttachedRigidbody() || collider.MovesItself()) {
        // A trigger riding on a body (or a character controller) is moved by us before each step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    object->setWorldTransform(ShapePose(collider));
    collider.m_object = std::move(object);
    AddToBullet(*collider.m_object, collider.m_seenLayer);
    collider.GetTransform().Watch();
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.m_physics)
        return;
    m_contacts->EndContactsOf(collider);
    if (collider.m_object) {
        RemoveFromBullet(*collider.m_object);
        collider.m_object.reset();
        collider.GetTransform().Unwatch();
    } else if (Rigidbody* body = collider.AttachedRigidbody()) {
        body->DetachCollider(collider);
    }
    collider.m_shape.reset();
    collider.m_physics = nullptr;
    collider.m_attachedRigidbody = nullptr;
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), &collider), m_colliders.end());
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    if (!collider.m_physics)
        return;
    const int layer = collider.GetGameObject().Layer();
    collider.m_builtScale = collider.GetTransform().LossyScale();
    std::unique_ptr<btCollisionShape> previous = std::move(collider.m_shape);
    collider.m_shape = collider.CreateShape(collider.m_builtScale);
    if (!collider.m_object) {
        collider.AttachedRigidbody()->RebuildCompound();
        return;
    }
    if (layer != collider.m_seenLayer) {
        // Filter groups are fixed while an object is in the world.
        RemoveFromBullet(*collider.m_object);
        collider.m_seenLayer = layer;
        collider.m_object->setCollisionShape(collider.m_shape.get());
        collider.m_object->setWorldTransform(ShapePose(collider));
        AddToBullet(*collider.m_object, layer);
        return;
    }
    collider.m_object->setCollisionShape(collider.m_shape.get());
    collider.m_object->setWorldTransform(ShapePose(collider));
    ShapeReplaced(*collider.m_object);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.m_physics)
        return;
    const Transform& transform = body.GetTransform();
    body.m_compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, nullptr, body.m_compound.get());
    info.m_startWorldTransform = ToBullet(transform.Rotation(), transform.Position());
    body.m_body = std::make_unique<btRigidBody>(info);
    body.m_body->setUserPointer(&body);
    body.m_body->setUserIndex(kBodyObject);
    body.m_body->setFlags(body.m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.m_body->setDamping(0.0f, 0.0f);
    body.m_physics = this;
    body.m_seenVersion = transform.Version();
    body.m_seenLayer = body.GetGameObject().Layer();
    body.SetDrag(body.m_drag);
    body.ApplyMassAndInertia();
    m_bodies.push_back(&body);
    AddToBullet(*body.m_body, body.m_seenLayer);
    ReattachColliders(body.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.m_physics)
        return;
    std::vector<Collider*> attached;
    for (Collider* collider : m_colliders) {
        if (collider->AttachedRigidbody() == &body)
            attached.push_back(collider);
    }
    for (Collider* collider : attached)
        RemoveCollider(*collider);
    // Joints (ragdolls) never outlive either of their bodies in the world.
    while (body.m_body->getNumConstraintRefs() > 0)
        m_dynamicsWorld->removeConstraint(body.m_body->getConstraintRef(0));
    m_dynamicsWorld->removeRigidBody(body.m_body.get());
    body.m_body.reset();
    body.m_compound.reset();
    body.m_physics = nullptr;
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), &body), m_bodies.end());
    // Without this body its colliders become static or join a body further up.
    for (Collider* collider : attached) {
        if (collider->IsActiveAndEnabled())
            AddCollider(*collider);
    }
}

void PhysicsWorld::RefilterBody(Rigidbody& body) {
    m_dynamicsWorld->removeRigidBody(body.m_body.get());
    body.m_seenLayer = body.GetGameObject().Layer();
    AddToBullet(*body.m_body, body.m_seenLayer);
}

void PhysicsWorld::ReattachColliders(GameObject& root) {
    std::vector<Collider*> colliders;
    root.GetComponentsInChildren(colliders);
    for (Collider* collider : colliders) {
        if (!collider->m_physics || FindAttachedBody(*collider) == collider->AttachedRigidbody())
            continue;
        RemoveCollider(*collider);
        AddCollider(*collider);
    }
}

void PhysicsWorld::ForEachCollider(const std::function<void(const Collider&)>& visit) const {
    for (const Collider* collider : m_colliders)
        visit(*collider);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() == kColliderObject)
        return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyObject)
        return nullptr;
    const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
    const auto& colliders = body->m_colliders;
    if (body->HasDirectShape())
        return colliders.front();
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= colliders.size())
        return nullptr;
    return colliders[static_cast<size_t>(childIndex)];
}

}  // namespace sky
