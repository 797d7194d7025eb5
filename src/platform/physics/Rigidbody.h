#pragma once
// A simulated body. Its colliders (on its object and on children without a body of their own) form one
// compound shape. Dynamic bodies move under forces and gravity and write their pose into the transform after
// each physics step; kinematic bodies follow their transform and push dynamic ones; a transform write on a
// dynamic body teleports it. Any change of a sleeping body wakes it.

#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

class btCompoundShape;
class btRigidBody;

namespace sky {

class Collider;
class PhysicsWorld;
template <typename T>
class TypeBuilder;

/// How AddForce and AddTorque change the body's motion.
enum class ForceMode {
    Force,           ///< newtons over the next step: Δv = F / m × step
    Acceleration,    ///< metres per second squared over the next step, mass ignored: Δv = a × step
    Impulse,         ///< newton seconds at once: Δv = J / m
    VelocityChange,  ///< metres per second at once, mass ignored: Δv = v
};

/// Axes on which the body may not move or turn (a bit set).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
/// True when every bit of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) == static_cast<uint32_t>(flags);
}

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<ForceMode, const char*> kValues[] = {
        {ForceMode::Force, "Force"},
        {ForceMode::Acceleration, "Acceleration"},
        {ForceMode::Impulse, "Impulse"},
        {ForceMode::VelocityChange, "VelocityChange"}};
};

/// Constraints in content: a list of flag names (["FreezeRotationX", "FreezePositionY"]) or a number.
template <>
struct FieldCodec<RigidbodyConstraints> {
    static constexpr const char* kName = "a list of constraint names";
    static bool Read(const nlohmann::json& j, RigidbodyConstraints& out, ReadContext& ctx);
    static nlohmann::json Write(RigidbodyConstraints v, WriteContext&);
};

class Rigidbody final : public Component {
    SKY_COMPONENT(Rigidbody, Component)

public:
    /// A 1 kg dynamic body under gravity.
    Rigidbody();
    ~Rigidbody() override;

    /// Content fields (with their checks) and named operations.
    static void Describe(TypeBuilder<Rigidbody>& t);

    /// Kilograms, > 0.
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear drag: each step the velocity is multiplied by max(0, 1 − drag × step). 1/s, >= 0.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    /// Angular drag, the same rule for the angular velocity. 1/s, >= 0.
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    /// Kinematic bodies ignore forces and follow their transform.
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Freezes (or frees) rotation on all three axes.
    void SetFreezeRotation(bool freeze);
    /// Whether the body is in the physics world while its object is active (default true). Off, it leaves the
    /// world as on deactivation, keeping its settings (its colliders turn static or join a body further up):
    /// for bodies that only matter now and then, such as a ragdoll's limbs while it is animated.
    bool Simulated() const { return m_simulated; }
    void SetSimulated(bool simulated);

    /// Metres per second, world space.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// The body's world position: its transform's, which the body writes after each step and reads before the
    /// next (a write in between is a teleport).
    Vector3 Position() const;
    /// Moves the body and its transform at once (a teleport).
    void SetPosition(const Vector3& position);
    /// The body\'s world rotation (its transform\'s); setting it is a teleport.
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);

    /// The velocity the body had before the last step's contacts were solved (collision records use it).
    const Vector3& ImpactVelocity() const { return m_impactVelocity; }

    /// Adds a force in world space; see ForceMode for the units.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque in world space (newton metres for ForceMode::Force).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque given in the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep until something touches or changes it.
    void Sleep();
    /// Wakes a sleeping body.
    void WakeUp();
    /// True while Bullet keeps the body asleep.
    bool IsSleeping() const;

    /// Joins the physics world.
    void OnEnable() override;
    /// Leaves the physics world; its colliders turn static (or join a body further up).
    void OnDisable() override;

    /// The Bullet body while the component is enabled (physics module only).
    btRigidBody* Body() const { return m_body.get(); }

private:
    friend class PhysicsWorld;

    bool IsSimulated() const { return m_body != nullptr; }
    bool RefuseNonFinite(const Vector3& value, const char* what) const;
    void ApplyMassAndInertia();
    void ApplyConstraints();
    void ApplyGravity();
    /// Gives the body its shape again from the attached colliders: a single convex collider centred on the
    /// body's own object is the body's shape itself; otherwise a compound (child index = position in
    /// m_colliders).
    void RebuildCompound();
    /// True while the body's shape is its one collider's own shape (no compound around it).
    bool HasDirectShape() const;
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    /// Places compound children and triggers relative to the body after a collider moved on its own.
    bool RefreshChildOffsets();
    void WritePoseToTransform();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_simulated = true;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

    PhysicsWorld* m_physics = nullptr;  ///< set while enabled
    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<btCompoundShape> m_compound;
    std::vector<Collider*> m_colliders;  ///< compound children by index (registered colliders only)
    Vector3 m_impactVelocity;            ///< velocity before the last step (what contact records report)
    uint32_t m_seenVersion = 0;          ///< transform version last copied from or into Bullet
    int m_seenLayer = -1;
};

}  // namespace sky
