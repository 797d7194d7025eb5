#pragma once
// A free-standing surface walker: it sticks to whatever surface lies under its feet (walls and ceilings
// included), turns and walks with the plain "Horizontal" and "Vertical" axes, jumps off along its own up
// axis, and on "Jump" with a wall ahead glides onto it in one second.
//
// Every physics step it pulls itself towards the surface (-gravity × mass along myNormal). Every frame,
// unless a leap runs, it reads "Jump", turns, probes the surface under it, eases its up vector and rotation
// towards the surface normal and walks. A leap (JumpToWall) makes the body kinematic and runs the timed
// sequence jumpTime, which moves and turns it to the wall over one second and ignores input meanwhile.
//
// Its rays use the default ray-cast layers and start at the body's origin: put the walker on the
// "Ignore Raycast" layer so that they do not see the walker itself.

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/GameObject.h"

namespace sky {
class BoxCollider;
class InputSystem;
class PhysicsWorld;
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class QM_CharController : public sky::Behaviour {
    SKY_COMPONENT(QM_CharController, sky::Behaviour)

public:
    /// Content fields under the names below.
    static void Describe(sky::TypeBuilder<QM_CharController>& t);

    static constexpr float kLeapClearance = 0.5f;  ///< extra gap between the wall and the feet after a leap

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    /// Starts the one-second glide onto the surface point with the given normal.
    void JumpToWall(const sky::Vector3& point, const sky::Vector3& normal);

    float moveSpeed = 6.0f;               ///< walking speed along the body's forward axis, m/s
    float turnSpeed = 90.0f;              ///< turn rate about the body's up axis, degrees/s
    float lerpSpeed = 10.0f;              ///< rate at which up vector and rotation follow the surface, 1/s
    float gravity = 10.0f;                ///< acceleration towards the surface, m/s²
    bool isGrounded = false;              ///< the surface is within distGround + deltaGround
    float deltaGround = 0.2f;             ///< contact tolerance, m
    float jumpSpeed = 10.0f;              ///< speed added along the body's up vector by a jump, m/s
    float jumpRange = 10.0f;              ///< reach of the wall-leap ray, m
    sky::Vector3 surfaceNormal;           ///< last probed surface normal
    sky::Vector3 myNormal;                ///< the body's current up vector
    float distGround = 0.0f;              ///< origin-to-feet distance, m (from the box on the first frame)
    bool jumping = false;                 ///< a wall leap is in progress
    float vertSpeed = 0.0f;               ///< kept for scenes that set it; unused
    sky::Ref<sky::Transform> myTransform;  ///< this object's transform, cached on the first frame
    sky::Ref<sky::BoxCollider> boxCollider;  ///< the box that gives distGround

private:
    sky::Coroutine jumpTime(sky::Vector3 orgPos, sky::Quaternion orgRot, sky::Vector3 dstPos,
                            sky::Quaternion dstRot, sky::Vector3 normal);
    void TryJump();
    void ProbeSurface();

    sky::Ref<sky::Rigidbody> m_body;
    sky::InputSystem* m_input = nullptr;
    sky::PhysicsWorld* m_physics = nullptr;
};

}  // namespace skyline
