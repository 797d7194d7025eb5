#pragma once
// The hero's body: a physics- and animation-driven character that receives one Move request per physics step.
//
// Ground running comes from the animation's root motion (its horizontal displacement becomes the rigid body's
// velocity); jumps and falls are physics (a velocity kick, then world gravity plus an extra pull). The same
// class hosts the wall crawl: a jump with a surface within jumpRange ahead places the hero on it in Crawller
// mode, where it sticks to the surface with its own adhesion pull and crawls with the crawl stick (handed over
// by the hero input, like every control) until a jump or level ground ends the crawl in Standard mode.
//
// Contract: Move runs in the physics step (the hero input calls it from FixedUpdate); OnAnimatorMove runs
// when the animator hands over root motion; OnDeath is reached by the "OnDeath" broadcast. The rigid body,
// animator, capsule collider and box collider on the same object are required; the audio source is needed
// only for footsteps.

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/LayerMask.h"
#include "player/CapsuleClearance.h"
#include "player/CharacterCameraMode.h"

namespace sky {
class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class CapsuleCollider;
class Collider;
class LineRenderer;
class OnScreenStick;
class OnScreenTouchPad;
class PhysicsWorld;
class Rigidbody;
struct RaycastHit;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class PlayerCamera;

class ThirdPersonCharacter : public sky::Behaviour {
    SKY_COMPONENT(ThirdPersonCharacter, sky::Behaviour)

public:
    /// Content fields under the names below; operation "OnDeath".
    static void Describe(sky::TypeBuilder<ThirdPersonCharacter>& t);

    /// The halving factor of crouching and the run-cycle threshold.
    static constexpr float k_Half = 0.5f;

    void Start() override;
    /// Forgets the last clear pose: while switched off (seated in a vehicle, say) the body may have been
    /// carried anywhere, and a push back to that pose would teleport him to where he was switched off.
    void OnEnable() override;
    bool OnAnimatorMove() override;

    /// The per-physics-step request: move vector, crouch and jump.
    void Move(sky::Vector3 move, bool crouch, bool jump);
    /// The crawl stick of this physics step (turn and advance, −1..1), handed over before Move.
    void SetCrawlStick(float turn, float advance) {
        m_crawlTurn = turn;
        m_crawlAdvance = advance;
    }
    /// Ends the hero: knock-out pose, input and body removed, the level fails 3 seconds later.
    void OnDeath();
    /// Places the hero on a surface point with the given normal (the grab placement).
    void JumpToWall(const sky::Vector3& point, const sky::Vector3& normal);

    CharacterCameraMode CameraMode = CharacterCameraMode::Adventure;  ///< current steering mode
    float m_MovingTurnSpeed = 360.0f;        ///< extra turn rate at full forward speed, degrees/s (Adventure)
    float m_StationaryTurnSpeed = 180.0f;    ///< extra turn rate when standing, degrees/s (Adventure)
    float m_JumpPower = 12.0f;               ///< upward speed at take-off, m/s
    float m_GravityMultiplier = 2.0f;        ///< total gravity while airborne, multiple of world gravity
    float m_RunCycleLegOffset = 0.2f;        ///< run-cycle phase offset that decides the leading leg
    float m_MoveSpeedMultiplier = 1.0f;      ///< scale of the animation's horizontal displacement
    float m_AnimSpeedMultiplier = 1.0f;      ///< animator playback speed while moving on the ground
    float m_GroundCheckDistance = 0.1f;      ///< length of the ground ray, m (changed at run time)
    sky::Ref<sky::Rigidbody> m_Rigidbody;    ///< cached on the first frame
    sky::Ref<sky::Animator> m_Animator;      ///< cached on the first frame
    bool m_IsGrounded = false;               ///< result of the last ground check
    float m_OrigGroundCheckDistance = 0.0f;  ///< the scene's ground-ray length, restored when falling
    float m_TurnAmount = 0.0f;     ///< turn request of the step (radians in Adventure, stick x in Standard)
    float m_ForwardAmount = 0.0f;  ///< forward request of the step, −1..1
    sky::Vector3 m_GroundNormal;   ///< ground normal under the hero; world up when airborne
    float m_CapsuleHeight = 0.0f;  ///< standing capsule height, m
    sky::Vector3 m_CapsuleCenter;  ///< standing capsule centre
    sky::Ref<sky::CapsuleCollider> m_Capsule;  ///< cached on the first frame
    bool m_Crouching = false;                  ///< capsule halved, or kept low by headroom
    bool m_OnWall = false;                     ///< kept for scenes that set it; unused
    bool dead = false;                         ///< set when the hero dies
    float m_PrevAngleY = 0.0f;                 ///< heading at the end of the previous Move, degrees
    float m_Yaw = 0.0f;                        ///< heading change during the step, degrees (Standard)
    sky::LayerMask GroundLayer;                ///< layers that count as ground for the ground ray
    sky::LayerMask HeadLayer;                  ///< layers that keep the hero from standing up
    float m_StepInterval = 0.0f;               ///< footstep spacing, step-cycle units
    bool footsSoundActive = false;             ///< footstep sounds on
    std::vector<std::shared_ptr<const sky::AudioClip>> m_FootstepSounds;  ///< kept for scenes; unused
    float m_StepCycle = 0.0f;                                             ///< accumulated step-cycle distance
    float m_NextStep = 0.0f;                   ///< step-cycle value of the next footstep
    bool m_Jumping = false;                    ///< kept for scenes that set it; unused
    sky::Ref<sky::AudioSource> m_AudioSource;  ///< cached on the first frame; its clip is the footstep
    bool Swing = false;                        ///< kept for scenes that set it; unused
    bool Roll = false;                         ///< roll request, written every frame by the hero input
    bool OnWall = false;                       ///< kept for scenes that set it; unused
    sky::Ref<sky::LineRenderer> Rope;  ///< optional rope line, hidden outside "Swing" and "stand_to_roll"
    sky::Ref<sky::Transform> RefRopeOrigin;  ///< kept for scenes that set it; unused
    sky::Ref<sky::Transform> RefRopeEnd;     ///< kept for scenes that set it; unused
    float moveSpeed = 6.0f;                  ///< crawl speed, m/s
    float turnSpeed = 90.0f;                 ///< crawl turn rate, degrees/s
    float lerpSpeed = 10.0f;                 ///< crawl surface-alignment rate, 1/s
    float gravity = 10.0f;                   ///< crawl adhesion acceleration toward the surface, m/s²
    bool isGrounded = false;                 ///< kept for scenes that set it; unused
    float deltaGround = 0.2f;                ///< kept for scenes that set it; unused
    float jumpSpeed = 10.0f;                 ///< kept for scenes that set it; unused
    float jumpRange = 10.0f;                 ///< reach of the wall-grab ray, m
    sky::Vector3 surfaceNormal;              ///< surface normal of the last crawl probe (world up on a miss)
    sky::Vector3 myNormal;                   ///< the hero's "up" while crawling
    float distGround = 0.0f;                 ///< origin-to-feet distance from the box collider, m
    bool jumping = false;                    ///< a grab placement runs; the wall-climb check is skipped
    float vertSpeed = 0.0f;                  ///< kept for scenes that set it; unused
    sky::Ref<sky::Transform> myTransform;    ///< this object's transform, cached on the first frame
    sky::Ref<sky::BoxCollider> boxCollider;  ///< the box that measures distGround
    sky::LayerMask CrawlerGround;            ///< layers the crawl probe sticks to
    sky::Ref<sky::OnScreenStick> WalkJoystick;         ///< the walking stick of the on-screen controls
    sky::Ref<sky::OnScreenStick> CrawlJoystick;        ///< the crawling stick of the on-screen controls
    sky::Ref<sky::OnScreenTouchPad> StandardTochPad;   ///< the camera touch pad of walking mode
    sky::Ref<PlayerCamera> Cam;                        ///< the hero's orbit camera
    float Ymin_Limit_crawler = 0.0f;                   ///< camera pitch minimum while crawling, degrees
    float Ymax_Limit_crawler = 0.0f;                   ///< camera pitch maximum while crawling, degrees
    float YOffset_crawler = 0.0f;                      ///< camera look-at height while crawling, m
    float Ymin_Limit_Standard = 0.0f;                  ///< camera pitch minimum while walking, degrees
    float Ymax_Limit_Standard = 0.0f;                  ///< camera pitch maximum while walking, degrees
    float YOffset_Standard = 0.0f;                     ///< camera look-at height while walking, m
    std::shared_ptr<const sky::AudioClip> SwingSound;  ///< kept for scenes that set it; unused

private:
    // Wall crawl.
    /// The first step of Move: grab, jump off or level-ground end; then the crawl movement.
    void CheckWallClimb(bool jump);
    void StartCrawl(const sky::RaycastHit& hit);
    void EndCrawl();
    /// Turns the hero upright where a crawl ends, placed where his body fits; true when only a crouch fits.
    bool StandUpright();
    /// Places the hero at the grab's destination at once.
    void JumpNow(const sky::Vector3& position, const sky::Quaternion& rotation, const sky::Vector3& normal);
    /// Level ground ends a crawl: pitch within a few degrees of level and the hero's up pointing upward.
    bool IsLevel() const;
    /// Whether a surface with this normal is level enough to end a crawl on.
    static bool IsLevelGround(const sky::Vector3& normal);
    /// One step of the crawl: the stick's turn, the turn onto the surface, the advance. False when the surface
    /// is level ground he has no room to turn onto, where the crawl must end.
    bool CrawlMovement(float dt);
    /// The crawl probe: the normal of the surface under the hero, wrapped round an outside corner when the
    /// surface ends, world up when there is none.
    sky::Vector3 ProbeSurface(const sky::Vector3& travel) const;
    /// Moves the hero `distance` along his forward axis (back for negative), stopped by what is in the way;
    /// a surface that stops him becomes the one he turns onto (an inside corner).
    void AdvanceOnSurface(float distance);
    void ApplyAdhesion();
    void UpdateCrawlAnimator(float dt);
    /// Shows a stick, or hides it and lets go of its deflection.
    static void ShowStick(const sky::Ref<sky::OnScreenStick>& stick, bool shown);
    /// The walking stick and the camera pad, while walking and only in touch mode.
    void ShowWalkingControls(bool walking);
    void SetCameraLimits(float minimum, float maximum, float offsetY);

    // Walking.
    void StepStandard(sky::Vector3& move, float dt);
    void StepAdventure(sky::Vector3& move, float dt);
    void CheckGroundStatus();
    void UpdateAnimator(const sky::Vector3& move, float dt);
    void ProgressStepCycle(float speed);
    bool InState(int stateHash) const;
    float Heading() const;

    // Keeping the body out of solid geometry.
    /// The hero's collision capsule where it is now.
    Capsule BodyCapsule() const;
    /// The body's capsule were the hero placed at `position` turned to `rotation`.
    Capsule BodyCapsuleAt(const sky::Vector3& position, const sky::Quaternion& rotation) const;
    /// The capsule of the given height and centre (the standing or the crouched one) at that pose.
    Capsule CapsuleOf(const sky::Vector3& position, const sky::Quaternion& rotation, float height,
                      const sky::Vector3& center) const;
    /// Sweeps the capsule's end spheres (a little slimmer, so the surface he stands on does not count)
    /// along `direction`; true and the nearest hit when something lies within `distance`.
    bool SweepBody(const sky::Vector3& direction, float distance, sky::RaycastHit& hit) const;
    /// After moves that bypass the solver: pushes the body out of shallow overlaps, or puts it back where it
    /// was last clear when it went deep (never through a slab); remembers the pose once it is clear.
    void KeepClear();
    /// Where and how a grab of the surface at `point` with `normal` places the body.
    sky::Vector3 GrabPosition(const sky::Vector3& point, const sky::Vector3& normal) const;
    sky::Quaternion GrabRotation(const sky::Vector3& normal) const;
    /// Whether the body would be clear of everything solid once placed on the grabbed surface.
    bool RoomToGrab(const sky::RaycastHit& hit);
    /// A move that would carry the body into a surface within this physics step (a fall onto the street, the
    /// adhesion onto a wall, a run into one) ends on that surface instead; `acceleration` is what the solver
    /// adds to the velocity in the step (gravity, the adhesion).
    void ArriveOnSurfaces(const sky::Vector3& acceleration, float dt);
    /// Gravity as the walking body feels it this step (heavier while airborne).
    sky::Vector3 WalkingAcceleration() const;
    /// Walking into a step no higher than a kerb lifts the hero onto it instead of into it.
    void StepUp(const sky::Vector3& velocity, float dt);
    /// The layers the body keeps out of: what it walks, crawls and stands up against.
    sky::LayerMask SolidLayers() const;

    sky::PhysicsWorld* m_physics = nullptr;
    float m_crawlTurn = 0.0f;     ///< crawl stick of the step, from the hero input
    float m_crawlAdvance = 0.0f;
    sky::Ref<sky::Transform> m_mainCamera;  ///< the camera whose heading Standard mode follows
    sky::Vector3 m_clearPosition;           ///< the last pose in which the body overlapped nothing
    sky::Quaternion m_clearRotation;
    bool m_hasClearPose = false;
    sky::Vector3 m_cornerNormal;  ///< the surface that stopped the crawl's advance this step (inside corner)
    bool m_atCorner = false;
    sky::Vector3 m_travel;  ///< direction of the crawl's last advance (for wrapping outside corners)
    mutable std::vector<sky::Collider*> m_overlaps;  ///< query results, kept so a step does not allocate
};

}  // namespace skyline
