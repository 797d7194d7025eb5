#pragma once
// Base of every collision shape on a scene object. A collider belongs to the rigid body found on its own
// object or the nearest parent (decided when it is enabled); without one it is static, and moving its
// transform moves it. Triggers report overlaps instead of colliding.

#include <memory>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace sky {

class PhysicsWorld;
class Rigidbody;
template <typename T>
class TypeBuilder;

class Collider : public Behaviour {
    SKY_COMPONENT(Collider, Behaviour)

public:
    /// A solid collider centred on its transform.
    Collider();
    ~Collider() override;

    /// Content fields shared by every collider.
    static void Describe(TypeBuilder<Collider>& t);

    /// A trigger reports enter / stay / exit overlaps and never pushes anything.
    bool IsTrigger() const { return m_isTrigger; }
    /// Switching takes effect at once; current contacts of the collider end with an exit.
    void SetIsTrigger(bool isTrigger);
    /// The rigid body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// Whether the navigation mesh is built from this collider (content field "navigationStatic").
    bool IsNavigationStatic() const { return m_navigationStatic; }
    void SetNavigationStatic(bool navigationStatic) { m_navigationStatic = navigationStatic; }
    /// Appends this collider's surface in world space (boxes and meshes; spheres and capsules add nothing).
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    /// The offset of the shape from the transform's origin, in local units.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);

    /// The shape for the transform's current scale (the physics world calls it when it (re)builds).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const = 0;
    /// The centre scaled into world units, relative to the transform's origin and rotation.
    Vector3 ScaledCenter() const;

    /// Joins the physics world.
    void OnEnable() override;
    /// Leaves the physics world; its contacts end with one exit each.
    void OnDisable() override;

    /// True for colliders that move themselves like a kinematic body without one (character controllers).
    virtual bool MovesItself() const { return false; }
    /// True while the collider takes part in the simulation (enabled on an active object).
    bool IsInWorld() const { return m_physics != nullptr; }
    /// The order in which colliders first joined the world (overlap results are sorted by it).
    uint64_t Serial() const { return m_serial; }

protected:
    /// The physics world, the Bullet shape and the collider's own Bullet object while in the world.
    PhysicsWorld* Physics() const { return m_physics; }
    const btCollisionShape* BulletShape() const { return m_shape.get(); }
    const btCollisionObject* BulletObject() const { return m_object.get(); }
    /// Geometry changed: the physics world rebuilds the shape (a no-op while not in the world).
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    Vector3 m_center;
    bool m_isTrigger = false;
    bool m_navigationStatic = false;
    uint64_t m_serial = 0;

    // Owned by the physics world while the collider is registered.
    PhysicsWorld* m_physics = nullptr;            ///< set while registered
    Ref<Rigidbody> m_attachedRigidbody;           ///< the body whose compound holds this shape
    std::unique_ptr<btCollisionShape> m_shape;    ///< current Bullet shape
    std::unique_ptr<btCollisionObject> m_object;  ///< own Bullet object (static colliders and triggers)
    Vector3 m_builtScale = Vector3::One();        ///< lossy scale the shape was built for
    uint32_t m_seenVersion = 0;                   ///< transform version last copied into Bullet
    int m_seenLayer = -1;                         ///< layer the Bullet object was filtered with
    mutable uint64_t m_queryStamp = 0;            ///< de-duplicates overlap query results
};

}  // namespace sky
