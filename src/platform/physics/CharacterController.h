#pragma once
// An upright capsule moved by explicit motion instead of forces. Move sweeps the capsule through the static
// and dynamic colliders it collides with (by the layer matrix), slides along walls, climbs ledges up to
// `stepOffset` and stands only on slopes up to `slopeLimit`. For trigger hooks it counts as a kinematic body.

#include <cstdint>

#include "platform/physics/Collider.h"

namespace sky {

/// Where the last Move touched something (a bit set).
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
/// True when any bit of `flags` is set in `set`.
constexpr bool HasAny(CollisionFlags set, CollisionFlags flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class CharacterController final : public Collider {
    SKY_COMPONENT(CharacterController, Collider)

public:
    /// Content fields (with their checks) and named operations.
    static void Describe(TypeBuilder<CharacterController>& t);

    /// Moves by `motion` metres (world space) this call; returns what was touched.
    CollisionFlags Move(const Vector3& motion);
    /// Moves horizontally at `speed` m/s (its y is ignored) for the current step time, with gravity building
    /// up a fall while not grounded. Returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    /// Whether the last move ended standing on walkable ground.
    bool IsGrounded() const { return m_isGrounded; }
    CollisionFlags Flags() const { return m_flags; }
    /// The displacement of the last move divided by the step time, m/s.
    const Vector3& Velocity() const { return m_velocity; }

    /// Full capsule height in metres, >= 2 × radius.
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// Metres, >= 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Highest ledge climbed without jumping, metres, >= 0.
    float StepOffset() const { return m_stepOffset; }
    void SetStepOffset(float stepOffset) { m_stepOffset = stepOffset < 0.0f ? 0.0f : stepOffset; }
    /// Steepest walkable slope, degrees (0..90).
    float SlopeLimit() const { return m_slopeLimit; }
    void SetSlopeLimit(float slopeLimit);
    /// Gap kept between the capsule and what it touches, metres, > 0.
    float SkinWidth() const { return m_skinWidth; }

    /// The Bullet shape at the transform\'s scale.
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) const override;
    bool MovesItself() const override { return true; }

private:
    struct SweepResult {
        float distance = 0.0f;  ///< how far the capsule may move, skin kept
        Vector3 normal;         ///< surface normal when something was hit
        Vector3 point;          ///< world point of that contact
        bool hit = false;
    };
    /// Sweeps the capsule from `from` (the capsule centre) by `motion`.
    SweepResult Sweep(const Vector3& from, const Vector3& motion) const;
    /// Moves along `motion`, sliding along what it touches (a few times at the most).
    Vector3 Slide(Vector3 position, Vector3 motion);
    bool IsWalkable(const Vector3& normal) const;
    /// Whether the capsule centred at `center` stands on what `hit` touched: a walkable surface or the edge
    /// of a step no higher than the step offset above `feetBefore` (the feet's height before the move).
    bool IsGround(const Vector3& center, const SweepResult& hit, float feetBefore) const;

    float m_height = 2.0f;
    float m_radius = 0.5f;
    float m_stepOffset = 0.3f;
    float m_slopeLimit = 45.0f;
    float m_skinWidth = 0.02f;

    bool m_isGrounded = false;
    CollisionFlags m_flags = CollisionFlags::None;
    Vector3 m_velocity;
    float m_fallSpeed = 0.0f;  ///< SimpleMove's vertical speed, m/s (negative is down)
};

}  // namespace sky
