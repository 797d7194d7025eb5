/*
 * Walks a rigid body over surfaces of any slant by steering its transform while a force presses it
 * along its own down axis. The state that ties the steps together is myNormal: ProbeSurface casts
 * along it, Update eases it towards the normal found, and FixedUpdate pulls against it. A wall
 * leap takes the transform over from Update through the jumping flag until jumpTime ends.
 */
#include "player/QM_CharController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
constexpr sky::InputId kJump = sky::InputId::Of("Jump");
constexpr sky::InputId kHorizontal = sky::InputId::Of("Horizontal");
constexpr sky::InputId kVertical = sky::InputId::Of("Vertical");
}  // namespace

void QM_CharController::Describe(sky::TypeBuilder<QM_CharController>& t) {
    using C = QM_CharController;
    t.Field("moveSpeed", &C::moveSpeed);
    t.Field("turnSpeed", &C::turnSpeed);
    t.Field("lerpSpeed", &C::lerpSpeed);
    t.Field("gravity", &C::gravity);
    t.Field("isGrounded", &C::isGrounded);
    t.Field("deltaGround", &C::deltaGround);
    t.Field("jumpSpeed", &C::jumpSpeed);
    t.Field(
        "jumpRange", &C::jumpRange, [](float r) { return r >= 0.0f; }, "a leap reach of 0 m or more");
    t.Field("surfaceNormal", &C::surfaceNormal);
    t.Field("myNormal", &C::myNormal);
    t.Field("distGround", &C::distGround);
    t.Field("jumping", &C::jumping);
    t.Field("vertSpeed", &C::vertSpeed);
    t.Field("boxCollider", &C::boxCollider);
}

void QM_CharController::Start() {
    sky::Transform& body = GetTransform();
    myNormal = body.Up();
    myTransform = &body;
    m_input = &GetWorld().System<sky::InputSystem>();
    m_physics = &GetWorld().System<sky::PhysicsWorld>();
    m_body = GetGameObject().GetComponent<sky::Rigidbody>();
    if (!boxCollider)
        boxCollider = GetGameObject().GetComponent<sky::BoxCollider>();
    if (!m_body || !boxCollider) {
        sky::Log::Error(sky::Concat("QM_CharController on '", GetGameObject().Path(),
                                    "': needs a Rigidbody and a BoxCollider; the walker will not move"));
        // An empty m_body is the off switch that Update, FixedUpdate and JumpToWall test, so a
        // missing box disables the walker too.
        m_body = nullptr;
        return;
    }
    m_body->SetFreezeRotation(true);
    // Distance from the origin down to the box's bottom: a height of 2 with its centre at 0.5
    // gives 1 - 0.5 = 0.5.
    distGround = boxCollider->Size().y * 0.5f - boxCollider->Center().y;
}

void QM_CharController::FixedUpdate() {
    if (sky::Rigidbody* body = m_body.Get())
        body->AddForce(myNormal * (-gravity * body->Mass()));
}

void QM_CharController::Update() {
    if (!m_body || jumping)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    if (m_input->GetButtonDown(kJump))
        TryJump();

    sky::Transform& body = GetTransform();
    body.Rotate(sky::Vector3(0.0f, m_input->GetAxis(kHorizontal) * turnSpeed * dt, 0.0f), sky::Space::Self);
    ProbeSurface();
    // At lerpSpeed 10 and a 0.02 s frame, this covers a fifth of the remaining difference.
    myNormal = sky::Vector3::Lerp(myNormal, surfaceNormal, lerpSpeed * dt);
    // Right × up gives forward, so the walker keeps its heading while it tilts onto the surface.
    const sky::Vector3 forward = sky::Vector3::Cross(body.Right(), myNormal);
    const sky::Quaternion target = sky::Quaternion::LookRotation(forward, myNormal);
    body.SetRotation(sky::Quaternion::Lerp(body.Rotation(), target, lerpSpeed * dt));
    body.Translate(sky::Vector3(0.0f, 0.0f, m_input->GetAxis(kVertical) * moveSpeed * dt), sky::Space::Self);
}

void QM_CharController::TryJump() {
    const sky::Transform& body = GetTransform();
    sky::RaycastHit hit;
    // The wall ahead is tried first and needs no ground contact; the ordinary jump relies on
    // isGrounded from an earlier frame's probe.
    if (m_physics->Raycast(body.Position(), body.Forward(), hit, jumpRange)) {
        JumpToWall(hit.point, hit.normal);
    } else if (isGrounded) {
        m_body->SetVelocity(m_body->Velocity() + myNormal * jumpSpeed);
    }
}

void QM_CharController::ProbeSurface() {
    sky::RaycastHit hit;
    if (m_physics->Raycast(GetTransform().Position(), -myNormal, hit)) {
        // With distGround 1 and deltaGround 0.2, a hit at 1.15 is contact and one at 1.25 is not;
        // the normal is taken in both cases.
        isGrounded = hit.distance <= distGround + deltaGround;
        surfaceNormal = hit.normal;
    } else {
        isGrounded = false;
        // With nothing underfoot the target is world up, so the walker rights itself and its pull
        // turns downwards.
        surfaceNormal = sky::Vector3::Up();
    }
}

void QM_CharController::JumpToWall(const sky::Vector3& point, const sky::Vector3& normal) {
    if (!m_body)
        return;
    jumping = true;
    m_body->SetIsKinematic(true);
    const sky::Transform& body = GetTransform();
    // With distGround 1 the origin stops 1.5 m from the wall, and the pull closes the gap
    // afterwards.
    const sky::Vector3 destination = point + normal * (distGround + kLeapClearance);
    const sky::Quaternion rotation =
        sky::Quaternion::LookRotation(sky::Vector3::Cross(body.Right(), normal), normal);
    StartCoroutine(jumpTime(body.Position(), body.Rotation(), destination, rotation, normal));
}

// Parameters are taken by value because the coroutine outlives the caller's references.
sky::Coroutine QM_CharController::jumpTime(sky::Vector3 orgPos, sky::Quaternion orgRot, sky::Vector3 dstPos,
                                           sky::Quaternion dstRot, sky::Vector3 normal) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += GetWorld().GetTime().DeltaTime();
        // The clamp makes the last step land exactly on the target: 0.98 + 0.05 counts as 1.
        GetTransform().SetPositionAndRotation(sky::Vector3::Lerp(orgPos, dstPos, std::min(t, 1.0f)),
                                              sky::Quaternion::Slerp(orgRot, dstRot, std::min(t, 1.0f)));
        co_await sky::NextFrame{};
    }
    // Set before the body turns dynamic again, so the next pull is towards the new wall and not
    // along the old axis.
    myNormal = normal;
    if (sky::Rigidbody* body = m_body.Get())
        body->SetIsKinematic(false);
    jumping = false;
}

}  // namespace skyline
