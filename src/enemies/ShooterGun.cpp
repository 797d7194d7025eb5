/*
 * Runs a timed gun in two stages. Update counts down the tracer and the cooldown and decides
 * whether a shot is due; Fire casts the scattered ray, deals the damage and starts the tracer that
 * a later Update switches off. Fire checks only that there is a target, so calling it directly
 * skips the cooldown, range and animation tests and leaves the cooldown unchanged.
 */
#include "enemies/ShooterGun.h"

#include "combat/HealthManager.h"
#include "enemies/EnemyTarget.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

namespace {
const int kShootHash = sky::Animator::StringToHash("Shoot");
constexpr float kChestHeight = 1.3f;  ///< metres above the target's origin that the gun aims at
constexpr float kMissLength = 40.0f;  ///< metres a tracer flies when it meets nothing
}  // namespace

void ShooterGun::Describe(sky::TypeBuilder<ShooterGun>& t) {
    t.Field("Target", &ShooterGun::Target);
    t.Field("shooter", &ShooterGun::shooter);
    t.Field("damage", &ShooterGun::damage);
    // Zero would leave the cooldown spent after each shot, so the gun would fire every frame.
    t.Field(
        "fireInterval", &ShooterGun::fireInterval, [](float f) { return f > 0.0f; }, "an interval > 0 (s)");
    t.Field("range", &ShooterGun::range);
    t.Field("spread", &ShooterGun::spread);
    t.Field("tracerTime", &ShooterGun::tracerTime);
    t.Operation("Fire", &ShooterGun::Fire);
}

void ShooterGun::Start() {
    DefaultToHero(GetWorld(), Target);
}

sky::LineRenderer* ShooterGun::Tracer() const {
    return GetComponent<sky::LineRenderer>();
}

void ShooterGun::Update() {
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    // Counted before the early returns below, so a tracer still goes out when the target is lost.
    if (m_tracerLeft > 0.0f) {
        m_tracerLeft -= deltaTime;
        if (m_tracerLeft <= 0.0f) {
            if (sky::LineRenderer* tracer = Tracer())
                tracer->SetEnabled(false);
        }
    }
    // Runs on below zero while the gun is idle, so the first shot after a pause comes at once; the
    // idle time never builds up into a burst, because a shot sets the cooldown afresh.
    m_cooldown -= deltaTime;
    const sky::GameObject* target = Target.Get();
    if (!target || !shooter || !shooter->GetBool(kShootHash) || m_cooldown > 0.0f)
        return;
    if (sky::Vector3::Distance(GetTransform().Position(), target->GetTransform().Position()) > range)
        return;
    m_cooldown = fireInterval;
    Fire();
}

void ShooterGun::Fire() {
    sky::GameObject* target = Target.Get();
    if (!target)
        return;
    const sky::Vector3 muzzle = GetTransform().Position();
    const sky::Vector3 aim = target->GetTransform().Position() + sky::Vector3{0, kChestHeight, 0};
    sky::Random& random = GetWorld().GetRandom();
    const sky::Quaternion scatter =
        sky::Quaternion::Euler(random.Range(-spread, spread), random.Range(-spread, spread), 0.0f);
    const sky::Vector3 toAim = aim - muzzle;
    // Forward is tilted by the scatter first and then turned onto the line of aim, so the spread
    // is relative to that line. At 2.5 degrees a shot strays up to about 0.65 m sideways at 15 m.
    const sky::Vector3 direction =
        sky::Quaternion::LookRotation(toAim.Normalized()) * scatter * sky::Vector3::Forward();
    sky::RaycastHit hit;
    sky::Vector3 end = muzzle + direction * kMissLength;
    const auto& physics = GetWorld().System<sky::PhysicsWorld>();
    if (physics.Raycast(muzzle, direction, hit, range * 2.0f, sky::LayerMask::DefaultRaycastLayers(),
                        sky::QueryTriggers::Ignore)) {
        end = hit.point;
        sky::GameObject& struck = hit.collider->GetGameObject();
        // Whatever else the ray meets first takes the shot: the tracer ends there and no damage is
        // dealt.
        if (&struck == target) {
            if (auto* health = struck.GetComponent<HealthManager>())
                health->OnHit(damage);
        }
    }
    if (sky::LineRenderer* tracer = Tracer()) {
        tracer->SetEndpoints(muzzle, end);
        tracer->SetEnabled(true);
        m_tracerLeft = tracerTime;
    }
}

}  // namespace skyline
