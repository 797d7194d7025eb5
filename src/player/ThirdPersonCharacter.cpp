#include "player/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "cameras/PlayerCamera.h"
#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/input/OnScreenStick.h"
#include "platform/input/OnScreenTouchPad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "player/WalkingBody.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {

// Animator vocabulary, hashed once.
const int kForward = sky::Animator::StringToHash("Forward");
const int kTurn = sky::Animator::StringToHash("Turn");
const int kYaw = sky::Animator::StringToHash("Yaw");
const int kCrawl = sky::Animator::StringToHash("Crawl");
const int kRoll = sky::Animator::StringToHash("Roll");
const int kSwingState = sky::Animator::StringToHash("Swing");
const int kRollState = sky::Animator::StringToHash("stand_to_roll");
const int kDeathState = sky::Animator::StringToHash("KB_MidKO_Back");


constexpr float kDampTime = WalkingBody::kDampTime;
constexpr float kHeadingFollowRate = 6.0f;  ///< Standard: fraction of the camera heading taken per second
constexpr float kGrabRayLift = 3.0f;       ///< the wall-grab ray starts this far up the hero's own up axis, m
constexpr float kGrabClearance = 0.5f;     ///< extra gap between the grabbed surface and the feet, m
constexpr float kCrawlProbeLength = 1.0f;  ///< reach of the crawl probe, m
constexpr float kLevelPitch = 4.0f;        ///< a crawl on a surface this close to level ends, degrees
constexpr float kLevelUp = 0.5f;           ///< ... with the hero's up this far toward world up (not a wall)
constexpr float kProbeLift = 0.3f;         ///< the crawl probe starts this far up from the feet, m
constexpr float kWrapDepth = 0.5f;         ///< past an outside corner, look back this far below the feet, m
constexpr float kWrapReach = 1.5f;         ///< ... for a face this close behind, m
constexpr float kSweepSkin = 0.08f;        ///< swept spheres are this much slimmer than the capsule, m
constexpr float kPushTolerance = 0.03f;    ///< overlaps this shallow are the solver's resting contacts, m
constexpr float kMaxPush = 0.25f;          ///< deeper than this the body goes back where it was clear, m
constexpr float kStepHeight = 0.3f;        ///< steps up to this height (kerbs, stairs) are walked up, m
constexpr float kStepMinSpeed = 0.3f;      ///< slower than this nothing is stepped onto, m/s
constexpr float kStepProbeLift = 0.05f;    ///< the step-up's probe floats this far above the ground, m
constexpr float kDeathFailDelay = 3.0f;    ///< seconds from the hero's death to the failed level

/// The pitch as a signed angle in −180..180.
float SignedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

void ThirdPersonCharacter::Describe(sky::TypeBuilder<ThirdPersonCharacter>& t) {
    using C = ThirdPersonCharacter;
    t.Field("CameraMode", &C::CameraMode);
    WalkingBody::DescribeTuning(t);
    t.Field("m_IsGrounded", &C::m_IsGrounded);
    t.Field("m_Crouching", &C::m_Crouching);
    t.Field("m_OnWall", &C::m_OnWall);
    t.Field("dead", &C::dead);
    t.Field("GroundLayer", &C::GroundLayer);
    t.Field("HeadLayer", &C::HeadLayer);
    t.Field("m_StepInterval", &C::m_StepInterval);
    t.Field("footsSoundActive", &C::footsSoundActive);
    t.Field("m_FootstepSounds", &C::m_FootstepSounds);
    t.Field("m_Jumping", &C::m_Jumping);
    t.Field("Swing", &C::Swing);
    t.Field("OnWall", &C::OnWall);
    t.Field("Rope", &C::Rope);
    t.Field("RefRopeOrigin", &C::RefRopeOrigin);
    t.Field("RefRopeEnd", &C::RefRopeEnd);
    t.Field("moveSpeed", &C::moveSpeed);
    t.Field("turnSpeed", &C::turnSpeed);
    t.Field("lerpSpeed", &C::lerpSpeed);
    t.Field("gravity", &C::gravity);
    t.Field("isGrounded", &C::isGrounded);
    t.Field("deltaGround", &C::deltaGround);
    t.Field("jumpSpeed", &C::jumpSpeed);
    t.Field(
        "jumpRange", &C::jumpRange, [](float r) { return r >= 0.0f; }, "a grab reach of 0 m or more");
    t.Field("surfaceNormal", &C::surfaceNormal);
    t.Field("myNormal", &C::myNormal);
    t.Field("distGround", &C::distGround);
    t.Field("vertSpeed", &C::vertSpeed);
    t.Field("boxCollider", &C::boxCollider);
    t.Field("CrawlerGround", &C::CrawlerGround);
    t.Field("WalkJoystick", &C::WalkJoystick);
    t.Field("CrawlJoystick", &C::CrawlJoystick);
    t.Field("StandardTochPad", &C::StandardTochPad);
    t.Field("Cam", &C::Cam);
    t.Field("Ymin_Limit_crawler", &C::Ymin_Limit_crawler);
    t.Field("Ymax_Limit_crawler", &C::Ymax_Limit_crawler);
    t.Field("YOffset_crawler", &C::YOffset_crawler);
    t.Field("Ymin_Limit_Standard", &C::Ymin_Limit_Standard);
    t.Field("Ymax_Limit_Standard", &C::Ymax_Limit_Standard);
    t.Field("YOffset_Standard", &C::YOffset_Standard);
    t.Field("SwingSound", &C::SwingSound);
    t.Operation("OnDeath", &C::OnDeath);
}

void ThirdPersonCharacter::Start() {
    sky::GameObject& object = GetGameObject();
    myNormal = GetTransform().Up();
    myTransform = &GetTransform();
    if (!boxCollider)
        boxCollider = object.GetComponent<sky::BoxCollider>();
    m_AudioSource = object.GetComponent<sky::AudioSource>();
    m_Animator = object.GetComponent<sky::Animator>();
    m_Rigidbody = object.GetComponent<sky::Rigidbody>();
    m_Capsule = object.GetComponent<sky::CapsuleCollider>();
    if (!m_Rigidbody || !m_Animator || !m_Capsule || !boxCollider) {
        sky::Log::Error(
            sky::Concat("ThirdPersonCharacter on '", object.Path(),
                        "': needs a Rigidbody, an Animator, a CapsuleCollider and a BoxCollider on "
                        "the same object; the hero will not move"));
        return;
    }
    distGround = boxCollider->Size().y - boxCollider->Center().y;
    WalkingBody::Settle(*this);
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    m_physics = &GetWorld().System<sky::PhysicsWorld>();
    if (sky::GameObject* camera = GetWorld().FindWithTag("MainCamera"))
        m_mainCamera = &camera->GetTransform();
    ShowWalkingControls(true);
}

void ThirdPersonCharacter::OnEnable() {
    m_hasClearPose = false;
}

void ThirdPersonCharacter::Move(sky::Vector3 move, bool crouch, bool jump) {
    if (!m_physics || dead)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();

    CheckWallClimb(jump);
    if (CameraMode == CharacterCameraMode::Crawller) {
        ApplyAdhesion();
        ArriveOnSurfaces(myNormal * -gravity, dt);
        UpdateCrawlAnimator(dt);
        KeepClear();
        return;
    }

    if (CameraMode == CharacterCameraMode::Standard) {
        StepStandard(move, dt);
    } else {
        StepAdventure(move, dt);
    }
    if (m_IsGrounded) {
        WalkingBody::TakeOff(*this, crouch, jump);
    } else {
        WalkingBody::Fall(*this, *m_physics);
    }
    ArriveOnSurfaces(WalkingAcceleration(), dt);
    WalkingBody::Crouch(*this, *m_physics, crouch);
    m_PrevAngleY = Heading();
    UpdateAnimator(move, dt);
    KeepClear();
}

// ---- walking ----

void ThirdPersonCharacter::StepStandard(sky::Vector3& move, float dt) {
    CheckGroundStatus();
    m_TurnAmount = move.x;
    m_ForwardAmount = move.z;
    if (const sky::Transform* camera = m_mainCamera.Get()) {
        sky::Transform& body = GetTransform();
        const sky::Vector3 euler = body.EulerAngles();
        const float heading =
            sky::Mathf::LerpAngle(euler.y, camera->EulerAngles().y, kHeadingFollowRate * dt);
        body.SetEulerAngles({euler.x, heading, euler.z});
    }
    m_Yaw = sky::Mathf::DeltaAngle(m_PrevAngleY, Heading());
}

void ThirdPersonCharacter::StepAdventure(sky::Vector3& move, float dt) {
    CheckGroundStatus();
    WalkingBody::Steer(*this, move, dt);
}

void ThirdPersonCharacter::CheckGroundStatus() {
    WalkingBody::CheckGround(*this, *m_physics);
    m_Animator->SetApplyRootMotion(m_IsGrounded || (InState(kSwingState) && !InState(kRollState)));
}

void ThirdPersonCharacter::UpdateAnimator(const sky::Vector3& move, float dt) {
    sky::Animator& animator = *m_Animator;
    WalkingBody::AnimateLocomotion(*this, move, dt);
    animator.SetBool(kCrawl, false);
    if (CameraMode == CharacterCameraMode::Standard) {
        animator.SetFloat(kYaw, m_Yaw);
    } else {
        animator.SetFloat(kTurn, m_TurnAmount, kDampTime, dt);
    }
    if (Roll)
        animator.SetTrigger(kRoll);
    if (!m_Crouching)
        ProgressStepCycle(move.Magnitude());
}

void ThirdPersonCharacter::ProgressStepCycle(float speed) {
    if (m_Rigidbody->Velocity() != sky::Vector3::Zero())
        m_StepCycle += sky::Time::kFixedDeltaTime * speed;
    if (!(m_StepCycle > m_NextStep))
        return;
    m_NextStep = m_StepCycle + m_StepInterval;
    if (!footsSoundActive || !m_IsGrounded)
        return;
    if (sky::AudioSource* source = m_AudioSource.Get(); source && source->Clip())
        source->PlayOneShot(source->Clip());
}

bool ThirdPersonCharacter::OnAnimatorMove() {
    if (!m_physics)
        return false;
    // The crawl moves the body itself and holds it on the surface with the adhesion's velocity, which the
    // clips' ground motion would overwrite every step (it held the hero off the wall).
    if (CameraMode == CharacterCameraMode::Crawller)
        return true;
    sky::Animator& animator = *m_Animator;
    if (InState(kSwingState) || InState(kRollState)) {
        animator.SetApplyRootMotion(true);
        animator.ApplyBuiltinRootMotion();
        KeepClear();  // the clip moves the body directly, into a wall or a car if one is in the way
        return true;
    }
    if (sky::LineRenderer* rope = Rope.Get())
        rope->GetGameObject().SetActive(false);
    const float dt = GetWorld().GetTime().DeltaTime();
    if (m_IsGrounded && dt > 0.0f) {
        StepUp(WalkingBody::HandOverGroundMotion(*this, dt), dt);
        ArriveOnSurfaces(WalkingAcceleration(), dt);  // the clip's motion, now the velocity, may run into a wall
    }
    return true;
}

void ThirdPersonCharacter::OnDeath() {
    sky::GameObject& object = GetGameObject();
    if (m_Animator)
        m_Animator->CrossFade(kDeathState, 0.0f);
    dead = true;
    GetWorld().DestroyComponentNamed(object, "EnemyReactionController");
    GetWorld().DestroyComponentNamed(object, "PlayerFightController");
    GetWorld().DestroyComponentNamed(object, "ThirdPersonUserControl");
    GetWorld().Destroy(*this);
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->OnFailAfter(kDeathFailDelay);
    } else {
        sky::Log::Warning(sky::Concat("ThirdPersonCharacter on '", object.Path(),
                                      "': the hero died but the scene has no GameManager to fail the level"));
    }
}

bool ThirdPersonCharacter::InState(int stateHash) const {
    return m_Animator->GetCurrentAnimatorStateInfo(0).IsName(stateHash);
}

float ThirdPersonCharacter::Heading() const {
    return GetTransform().EulerAngles().y;
}

// ---- wall crawl ----

void ThirdPersonCharacter::CheckWallClimb(bool jump) {
    if (jumping)
        return;
    if (jump) {
        if (CameraMode == CharacterCameraMode::Crawller) {
            EndCrawl();
            return;
        }
        const sky::Transform& body = GetTransform();
        sky::RaycastHit hit;
        // Only what he can crawl on, never a trigger volume.
        if (m_physics->Raycast(body.Position() + body.Up() * kGrabRayLift, body.Forward(), hit, jumpRange,
                               CrawlerGround, sky::QueryTriggers::Ignore) &&
            RoomToGrab(hit)) {
            StartCrawl(hit);
        }
    }
    if (CameraMode != CharacterCameraMode::Crawller)
        return;
    // The step that finds level ground still crawls once; the crawl ends after it, so he stands upright.
    const bool level = IsLevel();
    const bool turnedOntoLevel = CrawlMovement(GetWorld().GetTime().DeltaTime());
    if (level || !turnedOntoLevel)
        EndCrawl();
}

void ThirdPersonCharacter::StartCrawl(const sky::RaycastHit& hit) {
    ShowWalkingControls(false);
    ShowStick(CrawlJoystick, true);
    SetCameraLimits(Ymin_Limit_crawler, Ymax_Limit_crawler, YOffset_crawler);
    CameraMode = CharacterCameraMode::Crawller;
    // On a wall he stands on no ground; the walking ground test runs again in the first step after the crawl.
    m_IsGrounded = false;
    JumpToWall(hit.point, hit.normal);
    m_Rigidbody->SetUseGravity(false);
}

void ThirdPersonCharacter::EndCrawl() {
    CameraMode = CharacterCameraMode::Standard;
    ShowStick(CrawlJoystick, false);
    ShowWalkingControls(true);
    // A crawl can end where there is no room to stand (down a wall into the low passage): standing up there
    // would put his head inside the ceiling, so he ends it crouched, and stands once the head is free.
    if (StandUpright() || WalkingBody::HeadroomBlocked(*this, *m_physics)) {
        WalkingBody::ResizeCapsule(*this, m_CapsuleHeight * k_Half, m_CapsuleCenter * k_Half);
        m_Crouching = true;
    }
    SetCameraLimits(Ymin_Limit_Standard, Ymax_Limit_Standard, YOffset_Standard);
    m_Rigidbody->SetUseGravity(true);
}

bool ThirdPersonCharacter::StandUpright() {
    sky::Transform& body = GetTransform();
    const sky::Quaternion upright = sky::Quaternion::Euler(0.0f, body.EulerAngles().y, 0.0f);
    const sky::Vector3 feet = body.Position();
    // Turned upright about his feet, his body must come out of the surface he crawled on: off a wall by his
    // radius, from under a ceiling by his whole height (he drops from it; turned about the feet his body went
    // up into the slab, and the way out of that overlap was its top), not at all on level ground. Standing if
    // that fits, else crouched; where neither does, whichever overlaps least.
    sky::Vector3 chosen = feet;
    bool crouched = false;
    float shallowest = 0.0f;
    for (const bool crouch : {false, true}) {
        const float height = crouch ? m_CapsuleHeight * k_Half : m_CapsuleHeight;
        const sky::Vector3 centre = crouch ? m_CapsuleCenter * k_Half : m_CapsuleCenter;
        const Capsule atFeet = CapsuleOf(feet, upright, height, centre);
        const float behind = std::max(sky::Vector3::Dot(feet - atFeet.a, myNormal),
                                      sky::Vector3::Dot(feet - atFeet.b, myNormal)) + atFeet.radius;
        const sky::Vector3 out = myNormal * std::max(behind, 0.0f);
        const float depth = CapsuleClearance::Deepest(*m_physics, atFeet.Moved(out), SolidLayers(), m_overlaps);
        if (!crouch || depth < shallowest) {
            chosen = feet + out;
            crouched = crouch;
            shallowest = depth;
        }
        if (depth <= kPushTolerance)
            break;
    }
    body.SetPositionAndRotation(chosen, upright);
    return crouched;
}

void ThirdPersonCharacter::JumpToWall(const sky::Vector3& point, const sky::Vector3& normal) {
    jumping = true;
    m_Rigidbody->SetIsKinematic(true);
    const sky::Vector3 destination = GrabPosition(point, normal);
    JumpNow(destination, GrabRotation(normal), normal);
}

sky::Vector3 ThirdPersonCharacter::GrabPosition(const sky::Vector3& point, const sky::Vector3& normal) const {
    return point + normal * (distGround + kGrabClearance);
}

sky::Quaternion ThirdPersonCharacter::GrabRotation(const sky::Vector3& normal) const {
    return sky::Quaternion::LookRotation(sky::Vector3::Cross(GetTransform().Right(), normal), normal);
}

bool ThirdPersonCharacter::RoomToGrab(const sky::RaycastHit& hit) {
    // On a wall his body stands out along its normal: in a narrow alley it would reach into the building
    // behind him. Then there is no grab, and the jump stays a jump.
    const Capsule grabbed = BodyCapsuleAt(GrabPosition(hit.point, hit.normal), GrabRotation(hit.normal));
    return CapsuleClearance::Deepest(*m_physics, grabbed, SolidLayers(), m_overlaps) <= kPushTolerance;
}

void ThirdPersonCharacter::JumpNow(const sky::Vector3& position, const sky::Quaternion& rotation,
                                   const sky::Vector3& normal) {
    GetTransform().SetPositionAndRotation(position, rotation);
    myNormal = normal;
    m_Rigidbody->SetIsKinematic(false);
    jumping = false;
}

bool ThirdPersonCharacter::IsLevelGround(const sky::Vector3& normal) {
    return normal.y > std::cos(kLevelPitch * sky::Mathf::kDeg2Rad);
}

bool ThirdPersonCharacter::IsLevel() const {
    // The pitch alone reads level on a wall when he has turned sideways on it, or upside down under a
    // ceiling.
    const sky::Transform& body = GetTransform();
    const float pitch = SignedAngle(body.EulerAngles().x);
    return pitch > -kLevelPitch && pitch < kLevelPitch && sky::Vector3::Dot(body.Up(), sky::Vector3::Up()) > kLevelUp;
}

bool ThirdPersonCharacter::CrawlMovement(float dt) {
    sky::Transform& body = GetTransform();
    body.Rotate(sky::Vector3(0.0f, m_crawlTurn * turnSpeed * dt, 0.0f), sky::Space::Self);

    surfaceNormal = m_atCorner ? m_cornerNormal : ProbeSurface(m_travel);
    // Kept a unit vector: a plain blend between two faces of a corner would shorten it, and the adhesion.
    myNormal = sky::Vector3::Lerp(myNormal, surfaceNormal, lerpSpeed * dt).Normalized();

    const sky::Vector3 forward = sky::Vector3::Cross(body.Right(), myNormal);
    const sky::Quaternion target = sky::Quaternion::LookRotation(forward, myNormal);
    // Turning about the feet swings the whole body: onto a floor met at a wall's foot it could sweep his
    // shoulders through the floor. Such a turn waits until the crawl has carried him clear.
    const sky::Quaternion turned = sky::Quaternion::Lerp(body.Rotation(), target, lerpSpeed * dt);
    if (CapsuleClearance::Deepest(*m_physics, BodyCapsuleAt(body.Position(), turned), SolidLayers(), m_overlaps) >
        kPushTolerance) {
        // A floor under a low shelf never leaves room for that turn: the crawl ends there instead of waiting
        // for ever (he ends it crouched).
        return !IsLevelGround(surfaceNormal);
    }
    body.SetRotation(turned);
    AdvanceOnSurface(m_crawlAdvance * moveSpeed * dt);
    return true;
}

sky::Vector3 ThirdPersonCharacter::ProbeSurface(const sky::Vector3& travel) const {
    const sky::Vector3 feet = GetTransform().Position();
    sky::RaycastHit hit;
    // From a little above the feet, so feet that touch the surface still find it.
    if (m_physics->Raycast(feet + myNormal * kProbeLift, -myNormal, hit, kCrawlProbeLength + kProbeLift,
                           CrawlerGround))
        return hit.normal;
    // Past an outside corner the face he was on has ended: the face round the corner lies behind him,
    // under the feet. Over a roof edge this finds the roof.
    if (travel != sky::Vector3::Zero() &&
        m_physics->Raycast(feet - myNormal * kWrapDepth, -travel, hit, kWrapReach, CrawlerGround))
        return hit.normal;
    return sky::Vector3::Up();
}

void ThirdPersonCharacter::AdvanceOnSurface(float distance) {
    if (distance == 0.0f)
        return;
    sky::Transform& body = GetTransform();
    const sky::Vector3 direction = distance > 0.0f ? body.Forward() : -body.Forward();
    m_travel = direction;
    m_atCorner = false;
    float allowed = std::abs(distance);
    sky::RaycastHit hit;
    if (SweepBody(direction, allowed + kSweepSkin, hit)) {
        allowed = std::max(hit.distance - kSweepSkin, 0.0f);
        // A face across the way (a floor at the foot of a wall, a ceiling over it) is climbed onto.
        if (sky::Vector3::Dot(hit.normal, direction) < -0.3f) {
            m_cornerNormal = hit.normal;
            m_atCorner = true;
        }
    }
    body.SetPosition(body.Position() + direction * allowed);
}

void ThirdPersonCharacter::ApplyAdhesion() {
    // The crawl moves the body itself: its velocity is the adhesion's alone, along the surface's normal. Speed
    // built toward a face he has since turned off would carry him along the next one (4 m/s down the
    // passage's wall and into its floor, 11 m/s over a roof).
    const sky::Vector3 velocity = m_Rigidbody->Velocity();
    m_Rigidbody->SetVelocity(myNormal * sky::Vector3::Dot(velocity, myNormal));
    m_Rigidbody->AddForce(myNormal * (-gravity * m_Rigidbody->Mass()));
}

void ThirdPersonCharacter::UpdateCrawlAnimator(float dt) {
    sky::Animator& animator = *m_Animator;
    animator.SetFloat(kForward, m_crawlAdvance, kDampTime, dt);
    animator.SetFloat(kTurn, m_crawlTurn, kDampTime, dt);
    animator.SetBool(kCrawl, true);
}

void ThirdPersonCharacter::ShowStick(const sky::Ref<sky::OnScreenStick>& stick, bool shown) {
    sky::OnScreenStick* widget = stick.Get();
    if (!widget)
        return;
    widget->GetGameObject().SetActive(shown);
    if (!shown)
        widget->Release();
}

void ThirdPersonCharacter::ShowWalkingControls(bool walking) {
    // The walking stick and the camera pad are touch controls: simple mode steers with the plain axes and the
    // mouse, so it never shows them, not even when a crawl ends.
    const bool shown = walking && GameControl::CurrentMode() == ControlMode::touch;
    ShowStick(WalkJoystick, shown);
    if (StandardTochPad)
        StandardTochPad->GetGameObject().SetActive(shown);
}

void ThirdPersonCharacter::SetCameraLimits(float minimum, float maximum, float offsetY) {
    PlayerCamera* camera = Cam.Get();
    if (!camera)
        return;
    camera->yMinLimit = minimum;
    camera->yMaxLimit = maximum;
    camera->targetOffset.y = offsetY;
}

// ---- keeping the body out of solid geometry ----

sky::LayerMask ThirdPersonCharacter::SolidLayers() const {
    return {CrawlerGround.bits | GroundLayer.bits | HeadLayer.bits};
}

Capsule ThirdPersonCharacter::BodyCapsule() const {
    const sky::Transform& body = GetTransform();
    return BodyCapsuleAt(body.Position(), body.Rotation());
}

Capsule ThirdPersonCharacter::BodyCapsuleAt(const sky::Vector3& position, const sky::Quaternion& rotation) const {
    return CapsuleOf(position, rotation, m_Capsule->Height(), m_Capsule->Center());
}

Capsule ThirdPersonCharacter::CapsuleOf(const sky::Vector3& position, const sky::Quaternion& rotation, float height,
                                        const sky::Vector3& center) const {
    const float radius = m_Capsule->Radius();
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const sky::Vector3 centre = position + rotation * sky::Vector3::Scale(center, GetTransform().LossyScale());
    const sky::Vector3 up = rotation * sky::Vector3::Up();
    return {centre - up * half, centre + up * half, radius};
}

bool ThirdPersonCharacter::SweepBody(const sky::Vector3& direction, float distance, sky::RaycastHit& hit) const {
    const Capsule capsule = BodyCapsule();
    const float radius = std::max(capsule.radius - kSweepSkin, 0.01f);
    bool found = false;
    for (const sky::Vector3& centre : {capsule.a, capsule.b}) {
        sky::RaycastHit candidate;
        if (m_physics->SphereCast(centre, radius, direction, candidate, distance, SolidLayers(),
                                  sky::QueryTriggers::Ignore) &&
            (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

void ThirdPersonCharacter::KeepClear() {
    sky::Transform& body = GetTransform();
    const Capsule capsule = BodyCapsule();
    float deepest = 0.0f;
    sky::Vector3 push =
        CapsuleClearance::PushOut(*m_physics, capsule, SolidLayers(), kPushTolerance, m_overlaps, deepest);
    if (deepest > kMaxPush && m_hasClearPose) {
        // Deep inside something: pushing out by the nearest face could carry him through a thin slab, so he
        // goes back to where he was last clear (and out of any shallow overlap there).
        const sky::Vector3 back = m_clearPosition - body.Position();
        push = back + CapsuleClearance::PushOut(*m_physics, capsule.Moved(back), SolidLayers(), kPushTolerance,
                                                m_overlaps, deepest);
        m_Rigidbody->SetVelocity(sky::Vector3::Zero());
    }
    if (push != sky::Vector3::Zero()) {
        body.SetPosition(body.Position() + push);
        // Whatever of the velocity still heads into the obstacle goes.
        const sky::Vector3 out = push.Normalized();
        const sky::Vector3 velocity = m_Rigidbody->Velocity();
        const float into = sky::Vector3::Dot(velocity, out);
        if (into < 0.0f)
            m_Rigidbody->SetVelocity(velocity - out * into);
    }
    m_clearPosition = body.Position();
    m_clearRotation = body.Rotation();
    m_hasClearPose = true;
}

// The solver only sees a contact once the body has moved into it: a fall from a high jump (12 m/s) would sink a
// fifth of a metre into the street for a step, and the adhesion that pulls a fresh grab onto the wall brings him
// in at 4 m/s, 7 cm deep, before he is pushed back.
void ThirdPersonCharacter::ArriveOnSurfaces(const sky::Vector3& acceleration, float dt) {
    if (dt <= 0.0f)
        return;
    // The solver adds this step's acceleration to the velocity first, then moves by it. Two faces at most: the
    // second is the other side of a corner the first one slid him into.
    sky::Vector3 velocity = m_Rigidbody->Velocity() + acceleration * dt;
    for (int face = 0; face < 2; ++face) {
        const float travel = velocity.Magnitude() * dt;
        if (travel < 1e-4f)
            break;
        const sky::Vector3 direction = velocity.Normalized();
        sky::RaycastHit hit;
        if (!SweepBody(direction, travel + kSweepSkin, hit))
            break;
        const float room = std::max(hit.distance - kSweepSkin, 0.0f);
        const float approach = -sky::Vector3::Dot(direction, hit.normal);  // of each metre moved, how much is toward it
        if (room >= travel || approach <= 0.0f)
            break;
        // Only the speed toward the surface is cut, to what reaches it within the step: sliding along it goes on.
        const float into = -sky::Vector3::Dot(velocity, hit.normal);
        velocity += hit.normal * (into - room * approach / dt);
    }
    m_Rigidbody->SetVelocity(velocity - acceleration * dt);
}

sky::Vector3 ThirdPersonCharacter::WalkingAcceleration() const {
    return {0.0f, m_physics->Gravity().y * (m_IsGrounded ? 1.0f : m_GravityMultiplier), 0.0f};
}

void ThirdPersonCharacter::StepUp(const sky::Vector3& velocity, float dt) {
    const sky::Vector3 flat{velocity.x, 0.0f, velocity.z};
    const float speed = flat.Magnitude();
    if (speed < kStepMinSpeed)
        return;
    const sky::Vector3 direction = flat / speed;
    sky::Transform& body = GetTransform();
    const sky::Vector3 feet = body.Position();
    // The capsule's own foot sphere, lifted clear of the ground it stands on, over this step's travel: a
    // slimmer one that looked further met a kerb run onto at a glancing angle only after the capsule had, and
    // the solver threw him up onto it; looking further lifted him before he was over the step.
    const float radius = m_Capsule->Radius();
    const float reach = speed * dt;
    // A sphere at the feet meets the step's face within this step's travel...
    const sky::Vector3 low = feet + sky::Vector3::Up() * (radius + kStepProbeLift);
    sky::RaycastHit face;
    if (!m_physics->SphereCast(low, radius, direction, face, reach, SolidLayers(), sky::QueryTriggers::Ignore))
        return;
    const float edge = face.point.y - feet.y;
    if (edge <= 0.01f || edge > kStepHeight)
        return;
    // ... the step has a walkable top just past the edge (into the step across its face, so that an edge met
    // at a glancing angle is not missed)...
    const sky::Vector3 across{-face.normal.x, 0.0f, -face.normal.z};
    const sky::Vector3 inward = across.SqrMagnitude() > 0.01f ? across.Normalized() : direction;
    const sky::Vector3 above =
        sky::Vector3(face.point.x, feet.y + kStepHeight + 0.05f, face.point.z) + inward * kSweepSkin;
    sky::RaycastHit top;
    if (!m_physics->Raycast(above, sky::Vector3::Down(), top, kStepHeight + 0.05f, GroundLayer,
                            sky::QueryTriggers::Ignore) ||
        top.normal.y < 0.7f)
        return;
    const float rise = top.point.y - feet.y;
    if (rise <= 0.01f || rise > kStepHeight)
        return;
    // ... and the way on is free at that height (not a wall with a ledge at its foot).
    sky::RaycastHit blocked;
    if (m_physics->SphereCast(low + sky::Vector3::Up() * (rise + 0.01f), radius, direction, blocked, reach,
                              SolidLayers(), sky::QueryTriggers::Ignore))
        return;
    body.SetPosition(feet + sky::Vector3::Up() * (rise + 0.005f));
    m_Rigidbody->SetVelocity(flat);
}

}  // namespace skyline
