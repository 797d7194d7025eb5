#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values are cached and
// recomputed on demand; every change bumps a version that systems (physics) use to notice teleports.

#include <vector>

#include "platform/core/Matrix4x4.h"
#include "platform/scene/Component.h"

namespace sky {

enum class Space { World, Self };

class Transform final : public Component {
    SKY_COMPONENT(Transform, Component)

public:
    // World space.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    /// Euler angles in degrees (pitch, yaw, roll), each in 0..360.
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    Vector3 LossyScale() const;

    // Local space (relative to the parent).
    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    // Conversions between this transform's local space and the world.
    Vector3 TransformPoint(const Vector3& point) const { return LocalToWorld().MultiplyPoint(point); }
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Rotation only (no scale).
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const {
        return Rotation().Inverse() * direction;
    }
    /// Rotation and scale.
    Vector3 TransformVector(const Vector3& vector) const { return LocalToWorld().MultiplyVector(vector); }
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& offset, Space space = Space::Self);
    /// Rotates by Euler angles (degrees), about local axes (Self) or world axes.
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    const Matrix4x4& LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().AffineInverse(); }

    // Hierarchy.
    Transform* Parent() const { return m_parent; }
    /// Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_children.size(); }
    Transform* Child(size_t index) const { return m_children[index]; }
    const std::vector<Transform*>& Children() const { return m_children; }
    /// A descendant by a slash-separated path of child names ("Armature/Hips/Spine"), or null.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    size_t SiblingIndex() const;

    /// Grows whenever the world pose of this transform changes (its own or an ancestor's change): the sum of
    /// the changes counted on it and on each of its ancestors, so a change is counted once, where it is made.
    uint32_t Version() const;

    /// A system that mirrors this transform elsewhere (physics, for its static colliders and triggers)
    /// watches it: each change of its world pose or of its object's layer then puts it once on the world's
    /// list of moved transforms (World::TakeMovedTransforms), so the system visits what moved instead of
    /// asking everything it mirrors. Watches are counted; each Watch is matched by one Unwatch.
    void Watch();
    void Unwatch();

private:
    /// Counts a change of this transform's pose and marks its world pose, and those below, for recomputing.
    void MarkDirty();
    void MarkSubtreeDirty();
    /// Puts a watched transform on the world's list of moved transforms, once until the list is taken.
    void NoteWatchedChange();
    /// Sets the local pose that gives this world pose; false when it is not finite and was refused.
    bool SetWorldFromLocalChain(const Vector3& position, const Quaternion& rotation);
    /// Adds to the count of watches at and below this transform, here and in each ancestor.
    void CountWatchedBelow(int change);
    bool RefuseNonFinite(bool finite, const char* what);
    friend class GameObject;
    friend class World;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Matrix4x4 m_localToWorld;
    mutable Quaternion m_worldRotation;
    mutable bool m_dirty = true;
    bool m_reportedNonFinite = false;
    bool m_movedQueued = false;  ///< on the world's list of moved transforms
    uint16_t m_watchers = 0;
    uint32_t m_watchedBelow = 0;  ///< watches of this transform and of those below it
    uint32_t m_changes = 1;       ///< changes of this transform's own pose; see Version()
};

}  // namespace sky
