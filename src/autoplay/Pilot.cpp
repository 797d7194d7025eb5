#include "autoplay/Pilot.h"

#include <algorithm>
#include <cmath>

#include "cameras/PlayerCamera.h"
#include "combat/HealthManager.h"
#include "missions/CheckPoint.h"
#include "missions/ObjectiveHandler.h"
#include "platform/core/Mathf.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {

// Looking again costs a scan of the markers and a path search: a few times a second is as often as a
// player glances at the map.
constexpr int kReplanFrames = 10;
// A waypoint counts as reached this close (metres, on the ground plane).
constexpr float kWaypointReach = 1.2f;
// Fists and feet reach an enemy this close; the hero stops and fights here.
constexpr float kStrikeRange = 1.6f;
// Beyond this the hero sprints (a sprint only runs straight ahead, so only when facing the way).
constexpr float kSprintDistance = 8.0f;
constexpr float kSprintAlignment = 15.0f;  ///< degrees off the way at most while sprinting
constexpr float kRunAlignment = 70.0f;     ///< beyond this he slows to turn
constexpr float kStrikeAlignment = 35.0f;  ///< blows are thrown only this close to facing the enemy
// The web flies straight along the hero's facing: thrown from this band of distances, this often.
constexpr float kWebNear = 3.0f;
constexpr float kWebFar = 12.0f;
constexpr double kWebInterval = 2.5;
// Blows: punches, punches, a kick, each held for a beat.
constexpr double kBlowBeat = 0.45;
// The camera's yaw input moves the camera by this fraction of the remaining error per frame, and never by
// more than the largest look value (about 15 degrees a frame at the play scene's gain).
constexpr float kTurnGain = 0.35f;
constexpr float kMaxLook = 5.0f;
constexpr float kCameraInputStep = 0.02f;  ///< the camera's gains are tuned per 0.02 s of stick
// Moving less than this far in that long with the stick forward means a wall or a kerb: jump.
constexpr float kStuckDistance = 0.6f;
constexpr double kStuckTime = 1.2;
constexpr double kJumpInterval = 1.0;
// Dialog buttons animate in; a click waits this long (unscaled) after the last one.
constexpr double kClickInterval = 0.4;

const PilotHands::Control kSprint{"Sprint", true};
const PilotHands::Control kPunch{"Punch", true};
const PilotHands::Control kKick{"Kick", true};
const PilotHands::Control kWebThrow{"WebThrow", true};
const PilotHands::Control kJump{"Jump", false};
const PilotHands::Control kJumpOnScreen{"Jump", true};

float FlatDistance(const sky::Vector3& a, const sky::Vector3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

float YawTowards(const sky::Vector3& from, const sky::Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * sky::Mathf::kRad2Deg;
}

}  // namespace

Pilot::Pilot(sky::World& world) : m_world(world), m_hands(world.System<sky::InputSystem>()) {}

void Pilot::LetGo() {
    m_hands.ReleaseAll();
    m_target = nullptr;
    m_route.clear();
}

void Pilot::Think() {
    m_hands.BeginFrame();
    ++m_frame;
    if (ClickWantedButton()) {
        m_hands.ReleaseAll();
        return;
    }
    FindHero();
    sky::GameObject* hero = m_hero.Get();
    ObjectiveHandler* objectives = ObjectiveHandler::instance.Get();
    const bool inPlay = hero && objectives && objectives->CurrentObjective() && !objectives->fading &&
                        m_world.GetTime().timeScale > 0.0f && m_camera;
    if (!inPlay) {
        LetGo();
        return;
    }
    // Touch steers by the on-screen stick and camera pad, simple mode by the plain axes and the mouse.
    const bool touch = GameControl::CurrentMode() == ControlMode::touch;
    m_forward = touch ? PilotHands::Control{"VerticalJoystick", true} : PilotHands::Control{"Vertical", false};
    m_look = touch ? PilotHands::Control{"Camera X", true} : PilotHands::Control{"Mouse X", false};

    const sky::Vector3 position = hero->GetTransform().Position();
    if (m_frame % kReplanFrames == 0 || !m_target) {
        ChooseTarget(position);
        PlanRoute(position);
    }
    sky::GameObject* target = m_target.Get();
    if (!target || !target->ActiveInHierarchy()) {
        LetGo();
        return;
    }
    const float distance = FlatDistance(position, target->GetTransform().Position());
    Steer(position, NextWaypoint(position), distance);
    Fight(distance);
    WatchForStuck(position);
}

// ---- dialogs ----

const std::string* Pilot::WantedOperation(const sky::Button& button) const {
    for (const std::string& wanted : m_wantedButtons) {
        for (const sky::UiAction& action : button.onClick) {
            if (action.operation == wanted)
                return &wanted;
        }
    }
    return nullptr;
}

bool Pilot::ClickWantedButton() {
    sky::UiSystem* ui = m_world.FindSystem<sky::UiSystem>();
    if (!ui || m_hands.Clicking())
        return m_hands.Clicking();
    const double now = m_world.GetTime().unscaledTime;
    if (now < m_nextClickTime)
        return false;
    const sky::UiSystem::Entry* best = nullptr;
    size_t bestRank = m_wantedButtons.size();
    for (const sky::UiSystem::Entry& entry : ui->Entries()) {
        const sky::Button* button = entry.object->GetComponent<sky::Button>();
        if (!button || !button->IsInteractable() || !entry.interactive || entry.alpha < 0.5f)
            continue;
        const std::string* operation = WantedOperation(*button);
        if (!operation)
            continue;
        const size_t rank = static_cast<size_t>(operation - m_wantedButtons.data());
        // Only what a player could press: the button itself is the topmost thing at its centre.
        if (rank < bestRank && ui->HitTest(entry.rect.Center()) == entry.object) {
            best = &entry;
            bestRank = rank;
        }
    }
    if (!best)
        return false;
    m_hands.Click(best->rect.Center());
    m_lastClicked = m_wantedButtons[bestRank];
    ++m_clicks;
    m_nextClickTime = now + kClickInterval;
    return true;
}

// ---- seeing ----

void Pilot::FindHero() {
    if (!m_hero)
        m_hero = m_world.FindWithTag("Player");
    if (!m_camera) {
        if (sky::GameObject* camera = m_world.FindWithTag("MainCamera"))
            m_camera = camera->GetComponent<PlayerCamera>();
    }
}

void Pilot::ChooseTarget(const sky::Vector3& hero) {
    const Objective* objective = ObjectiveHandler::instance->CurrentObjective();
    m_target = nullptr;
    float nearest = INFINITY;
    auto consider = [&](sky::GameObject& object) {
        const float distance = sky::Vector3::Distance(hero, object.GetTransform().Position());
        if (distance < nearest) {
            nearest = distance;
            m_target = &object;
        }
    };
    if (objective->type == ObjectiveTypes::Kill) {
        m_goal = Goal::Enemy;
        if (const auto* markers = m_world.FindSystem<sky::MinimapMarkers>()) {
            for (sky::MinimapMarker* marker : markers->All())
                consider(marker->GetGameObject());
        }
        return;
    }
    m_goal = Goal::Checkpoint;
    for (const AssociatedObject& shown : objective->AsociatedObjects) {
        sky::GameObject* object = shown.AObject.Get();
        if (!object || !object->ActiveInHierarchy())
            continue;
        if (CheckPoint* pad = object->GetComponentInChildren<CheckPoint>(); pad && pad->IsActiveAndEnabled())
            consider(pad->GetGameObject());
    }
}

// ---- moving ----

void Pilot::PlanRoute(const sky::Vector3& hero) {
    m_route.clear();
    m_waypoint = 0;
    const sky::GameObject* target = m_target.Get();
    const auto* navigation = m_world.FindSystem<sky::NavigationSystem>();
    if (target && navigation)
        navigation->CalculatePath(hero, target->GetTransform().Position(), m_route);
}

sky::Vector3 Pilot::NextWaypoint(const sky::Vector3& hero) {
    while (m_waypoint < m_route.size() && FlatDistance(hero, m_route[m_waypoint]) < kWaypointReach)
        ++m_waypoint;
    // The last corner is the target's foot on the mesh, or as near as the mesh gets: past it, head straight
    // for the target (a pad or an enemy on a roof is climbed to).
    if (m_waypoint + 1 >= m_route.size())
        return m_target->GetTransform().Position();
    return m_route[m_waypoint];
}

void Pilot::Turn(float yawError) {
    const float gain = m_camera->xSpeed * kCameraInputStep;
    const float look = gain > 0.0f ? yawError * kTurnGain / gain : 0.0f;
    m_hands.SetAxis(m_look, sky::Mathf::Clamp(look, -kMaxLook, kMaxLook));
}

void Pilot::Steer(const sky::Vector3& hero, const sky::Vector3& toward, float distance) {
    const float error = sky::Mathf::DeltaAngle(m_camera->x, YawTowards(hero, toward));
    Turn(error);
    const bool atEnemy = m_goal == Goal::Enemy && distance < kStrikeRange;
    float forward = 0.0f;
    if (!atEnemy)
        forward = std::abs(error) < kRunAlignment ? 1.0f : 0.3f;
    m_hands.SetAxis(m_forward, forward);
    m_hands.Hold(kSprint, !atEnemy && distance > kSprintDistance && std::abs(error) < kSprintAlignment);
}

void Pilot::Fight(float distance) {
    const double now = m_world.GetTime().time;
    const sky::GameObject* target = m_target.Get();
    const bool facing =
        target && std::abs(sky::Mathf::DeltaAngle(
                      m_camera->x, YawTowards(m_hero->GetTransform().Position(), target->GetTransform().Position()))) <
                      kStrikeAlignment;
    const bool strike = m_goal == Goal::Enemy && distance < kStrikeRange + 0.4f && facing;
    const int beat = static_cast<int>(std::floor(now / kBlowBeat)) % 3;
    m_hands.Hold(kPunch, strike && beat < 2);
    m_hands.Hold(kKick, strike && beat == 2);
    if (m_goal == Goal::Enemy && facing && distance > kWebNear && distance < kWebFar &&
        now - m_lastWebTime > kWebInterval) {
        m_hands.Tap(kWebThrow);
        m_lastWebTime = now;
    }
}

void Pilot::WatchForStuck(const sky::Vector3& hero) {
    const double now = m_world.GetTime().time;
    if (FlatDistance(hero, m_stuckFrom) > kStuckDistance) {
        m_stuckFrom = hero;
        m_stuckSince = now;
        return;
    }
    const bool wantsToMove = m_goal == Goal::Checkpoint || FlatDistance(hero, m_target->GetTransform().Position()) > kStrikeRange;
    if (wantsToMove && now - m_stuckSince > kStuckTime && now - m_lastJumpTime > kJumpInterval) {
        const bool touch = GameControl::CurrentMode() == ControlMode::touch;
        m_hands.Tap(touch ? kJumpOnScreen : kJump);
        m_lastJumpTime = now;
        m_stuckSince = now;
        PlanRoute(hero);
    }
}

}  // namespace skyline
