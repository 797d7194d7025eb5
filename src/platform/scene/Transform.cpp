/*
 * Keeps an object's pose as local position, rotation and scale, and derives the world matrix and
 * rotation from the parent chain when they are asked for. World setters convert into the parent's
 * space and store local values; a stored change goes through MarkDirty, which counts it for
 * Version and marks the subtree stale. The same walk queues watched transforms on the world's
 * list. SetParent moves the child link, root list entry and watch counts together, because the
 * walks up and down depend on them agreeing.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky {

const Matrix4x4& Transform::LocalToWorld() const {
    if (m_dirty) {
        const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        // Asking the parent refreshes the whole chain above first, so a transform that is not
        // dirty has no dirty ancestor. MarkSubtreeDirty depends on that when it stops early.
        m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
        // Normalized at each level so that rounding errors do not build up down a deep hierarchy.
        m_worldRotation = m_parent ? (m_parent->Rotation() * m_localRotation).Normalized() : m_localRotation;
        m_dirty = false;
    }
    return m_localToWorld;
}

Vector3 Transform::Position() const {
    return LocalToWorld().GetPosition();
}

Quaternion Transform::Rotation() const {
    // Called for its side effect: it brings m_worldRotation up to date when the pose is stale.
    LocalToWorld();
    return m_worldRotation;
}

Vector3 Transform::LossyScale() const {
    // A component-wise product up the chain, not cached and blind to rotation: a parent scale of
    // (2, 1, 1) and a local scale of (1, 3, 1) give (2, 3, 1) however the child is turned.
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(m_parent ? (m_parent->Rotation().Inverse() * rotation).Normalized()
                              : rotation.Normalized());
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetWorldFromLocalChain(position, rotation);
}

bool Transform::SetWorldFromLocalChain(const Vector3& position, const Quaternion& rotation) {
    const Vector3 localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
    const Quaternion localRotation =
        (m_parent ? m_parent->Rotation().Inverse() * rotation : rotation).Normalized();
    // Both parts are checked before either is stored, so a refusal never leaves a new position
    // with an old rotation. The single MarkDirty below counts the pair as one change.
    if (RefuseNonFinite(localPosition.IsFinite() && localRotation.IsFinite(), "pose"))
        return false;
    m_localPosition = localPosition;
    m_localRotation = localRotation;
    MarkDirty();
    return true;
}

void Transform::SetLocalPosition(const Vector3& position) {
    if (RefuseNonFinite(position.IsFinite(), "position"))
        return;
    m_localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    if (RefuseNonFinite(rotation.IsFinite(), "rotation"))
        return;
    m_localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (RefuseNonFinite(scale.IsFinite(), "scale"))
        return;
    m_localScale = scale;
    MarkDirty();
}

// A NaN or infinity in one pose would spread to every child, every physics body and the camera; the last
// finite pose is kept instead. Reported once per transform, as it tends to repeat every frame.
bool Transform::RefuseNonFinite(bool finite, const char* what) {
    if (finite)
        return false;
    if (!m_reportedNonFinite) {
        m_reportedNonFinite = true;
        Log::Error(Concat("scene: a ", what, " that is not finite was given to '", GetGameObject().Path(),
                          "'; it keeps its last finite pose"));
    }
    return true;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return LocalToWorld().AffineInverse().MultiplyPoint(point);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return LocalToWorld().AffineInverse().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion delta = Quaternion::Euler(euler);
    // Multiplying on the right turns about the transform's own axes, and needs only the local
    // rotation; multiplying on the left turns about world axes, and needs the world rotation.
    if (space == Space::Self) {
        SetLocalRotation((m_localRotation * delta).Normalized());
    } else {
        SetRotation((delta * Rotation()).Normalized());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Vector3 worldAxis = space == Space::Self ? TransformDirection(axis) : axis;
    SetRotation((Quaternion::AngleAxis(degrees, worldAxis) * Rotation()).Normalized());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back: a position one unit from the point stays
    // one unit away, and the object turns by the same delta.
    SetPositionAndRotation(point + delta * (Position() - point), (delta * Rotation()).Normalized());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 direction = target - Position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // is left alone.
    if (direction.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Accepting a descendant as parent would close a loop, and the walks along m_parent would
    // never end.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(*this)))
        return;
    // World pose and version must be read while the old parent is still linked; afterwards they
    // would be computed from the new chain.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    // Example: a version of 7, of which 2 are its own changes, moves under ancestors that sum to
    // 10. The sum becomes 12, so the own count gets 7 - 12 added, wrapping as unsigned; the total
    // is 7 again, and the MarkDirty of the move makes it 8.
    const uint32_t version = Version();
    GameObject& object = GetGameObject();
    // This count covers the whole subtree, so it is taken off every old ancestor and added to
    // every new one.
    const int watched = static_cast<int>(m_watchedBelow);
    if (m_parent) {
        m_parent->CountWatchedBelow(-watched);
        std::erase(m_parent->m_children, this);
    } else {
        object.GetWorld().RemoveRoot(object);
    }
    m_parent = parent;
    if (m_parent) {
        m_parent->m_children.push_back(this);
        m_parent->CountWatchedBelow(watched);
    } else {
        object.GetWorld().AddRoot(object);
    }
    // The new ancestors' changes sum to another number: this transform's own count makes up the difference,
    // so its version and every version below it grow by the one change the move makes.
    m_changes += version - Version();
    // A successful SetWorldFromLocalChain has already called MarkDirty. It is called here only
    // when the local pose is kept, by request or because the converted pose was refused, as the
    // world pose changes then too.
    if (!worldPositionStays || !SetWorldFromLocalChain(position, rotation))
        MarkDirty();
    // A root has no parent to switch it off, so it counts as being under an active one.
    object.UpdateActiveInHierarchy(m_parent ? m_parent->GetGameObject().ActiveInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // "Armature/Hips" looks for "Armature" among the children, then for "Hips" among that child's
    // children. An empty path gives this transform itself. With equal names the first child wins,
    // and its siblings are not tried if the rest of the path fails.
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

uint32_t Transform::Version() const {
    uint32_t version = 0;
    // The sum may wrap around, so versions are meant to be compared for being different, not for
    // being larger.
    for (const Transform* t = this; t; t = t->m_parent)
        version += t->m_changes;
    return version;
}

void Transform::MarkDirty() {
    ++m_changes;
    MarkSubtreeDirty();
}

// A world pose is only ever computed after its parent's, so below a transform already marked everything is
// marked too: the walk stops there, unless a watched transform below may have left the world's list since.
// Setting a skeleton's bones one by one then walks it once, not once for every bone above each bone.
void Transform::MarkSubtreeDirty() {
    m_dirty = true;
    NoteWatchedChange();
    for (Transform* child : m_children) {
        if (!child->m_dirty || child->m_watchedBelow > 0)
            child->MarkSubtreeDirty();
    }
}

void Transform::CountWatchedBelow(int change) {
    // Starts at this transform, so its own watches are included in its count. MarkSubtreeDirty can
    // then skip a dirty child whose count is 0.
    for (Transform* t = this; t; t = t->m_parent)
        t->m_watchedBelow = static_cast<uint32_t>(static_cast<int>(t->m_watchedBelow) + change);
}

void Transform::Watch() {
    ++m_watchers;
    CountWatchedBelow(1);
}

void Transform::NoteWatchedChange() {
    if (m_watchers == 0 || m_movedQueued)
        return;
    m_movedQueued = true;
    GetGameObject().GetWorld().m_movedTransforms.push_back(this);
}

void Transform::Unwatch() {
    SKY_ASSERT(m_watchers > 0, "a transform unwatched more often than watched");
    CountWatchedBelow(-1);
    // Only the last watcher takes the transform off the list; while others remain, they still need
    // to hear of the move.
    if (--m_watchers == 0 && m_movedQueued) {
        m_movedQueued = false;
        std::erase(GetGameObject().GetWorld().m_movedTransforms, this);
    }
}

}  // namespace sky
