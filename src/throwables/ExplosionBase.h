#pragma once
// What both kinds of explosion share: their fields, the delayed blast and the walk over what it reaches.
//
// ExplosionDelay seconds after its first frame the object calls "Exlode". A blast finds every collider
// overlapping the sphere of Radius around the object's position + CenterOffset (world axes) on DetectLayer,
// in the order the physics world returns them. A collider whose object carries a HitBox of a chasing fighter
// (its AI, with an animator) switches that animator off and takes the damage through the fighter's getDamage,
// once per collider, whatever state the fighter is in. A standing fighter's limbs are not in the physics
// world (only his hit boxes are, with no rigid body): the knock-down puts them there, so after any
// knock-down the sphere is searched again. Then, for every collider found, a collider without an attached
// rigid body is skipped; for the others the explosion turns horizontally to face the collider, so that its
// forward points away from the blast towards it, and hands the collider to Struck, where the pushing kind
// pushes.
//
// The falloff (Radius - distance) / Radius is measured from the collider's origin, not its surface, and held
// within 0..1: a collider that only grazes the sphere with its origin beyond the radius is not pulled
// inwards. A Radius of 0 or less is refused when the content is read.

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "throwables/forceDirections.h"

namespace sky {
class Collider;
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ExplosionBase : public sky::Behaviour {
    SKY_COMPONENT(ExplosionBase, sky::Behaviour)

public:
    /// Content fields "CenterOffset", "ExplosionDelay", "Radius" (> 0), "DetectLayer", "pushForce",
    /// "forceDirection"; operation "Exlode".
    static void Describe(sky::TypeBuilder<ExplosionBase>& t);

    /// Schedules the blast ExplosionDelay seconds from now.
    void Start() override;
    /// The blast (also callable directly).
    virtual void Exlode() = 0;

    /// The blast's centre now.
    sky::Vector3 Centre() const;
    /// The push at `distance` from the centre as a fraction of the full push, within 0..1.
    float Falloff(float distance) const;

    sky::Vector3 CenterOffset;    ///< from the object's position to the centre, world axes
    float ExplosionDelay = 0.0f;  ///< from the first frame to the blast, s
    float Radius = 1.0f;          ///< m, > 0
    sky::LayerMask DetectLayer;   ///< the layers the blast reaches
    float pushForce = 0.0f;       ///< the push at the centre, N for one step (the pushing kind only)
    forceDirections forceDirection = forceDirections::Forward;  ///< the pushing kind only

protected:
    /// Damages and visits every collider in reach, as the header describes.
    void Blast(int damage);
    /// Called for each collider with a rigid body, after the damage, with the explosion facing it; the still
    /// kind does nothing more.
    virtual void Struck(sky::Collider& /*collider*/, sky::Rigidbody& /*body*/, float /*distance*/) {}

private:
    /// Switches a chasing fighter's animator off and hurts him, if the collider is one of his hit boxes;
    /// true if it was.
    bool DamageFighter(sky::Collider& collider, int damage) const;
    /// Turns about the vertical so that forward points at `target` (kept when straight above or below).
    void FaceHorizontally(const sky::Vector3& target);

    std::vector<sky::Collider*> m_found;  ///< reused by every blast
};

}  // namespace skyline
