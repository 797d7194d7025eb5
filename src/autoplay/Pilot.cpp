#include "autoplay/Pilot.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "cameras/PlayerCamera.h"
#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "combat/MeleeWeaponHandler.h"
#include "combat/PlayerFightController.h"
#include "enemies/ShooterGun.h"
#include "missions/CheckPoint.h"
#include "missions/ObjectiveHandler.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/core/Mathf.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/UiSystem.h"
#include "player/ThirdPersonCharacter.h"
#include "throwables/PICKTHROW_SCRIPT.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {

// Looking again costs a scan of the markers and a path search: a few times a second is as often as a
// player glances at the map.
constexpr int kReplanFrames = 10;
// A waypoint counts as reached this close (metres, on the ground plane).
constexpr float kWaypointReach = 1.2f;
// Fists and feet reach an enemy this close (metres between their feet); the hero stops and fights here. A
// shooter stands still and only a fist that touches it counts, so the hero closes in further.
constexpr float kStrikeRange = 1.6f;
constexpr float kShooterStrikeRange = 0.9f;
// A target this much higher than the hero stands on a roof or a ledge; within this far he jumps at the wall
// between them, which starts the crawl, and crawls up.
constexpr float kRoofHeight = 2.5f;
constexpr float kClimbReach = 6.0f;
constexpr float kLetGoDepth = 2.0f;  ///< on a wall with the target this far below him, he lets go
constexpr float kClimbSpacing = 3.0f;
constexpr int kClimbSpots = 9;
// Pressed against the wall there is no room to grab it: he looks at the wall ahead (at the height the grab
// reaches for) and jumps from this band of distances; closer, he first runs out this far from it.
constexpr float kGrabLookHeight = 3.0f;
constexpr float kGrabNear = 1.8f;
constexpr float kGrabFar = 5.0f;
constexpr float kRetreatDistance = 4.0f;
constexpr double kRetreatTime = 1.5;
// Two or more enemies this close at once, and a blow taken: break away this far, for at most this long.
constexpr float kCrowdRadius = 2.5f;
constexpr int kMobSize = 2;
constexpr float kBreakAwayDistance = 7.0f;
constexpr double kBreakAwayTime = 1.6;
// A climb starts from open ground before a face of the building under the target: the faces are looked for
// on rays at the grab's height from this far round the target; one counts with this much open air in front
// of it and a spot on the mesh this far out from it (in the jump band), and he jumps facing the wall this
// closely, so many times at one face before the next.
constexpr int kFaceBearings = 16;
constexpr float kFaceSearchRadius = 40.0f;
constexpr float kFaceClearance = 6.0f;
constexpr float kFaceStandOff = 3.5f;
constexpr float kFaceAlignment = 8.0f;
constexpr int kJumpsPerFace = 2;
const sky::Vector3 kFaceSpotExtents{0.5f, 2.0f, 0.5f};
// A spot he runs to of his own accord (away from a mob, round an obstacle) must have ground under it, and on
// the way to it, no further down than this below his feet: on a roof, not past its edge, unless the target
// is down there. Bearings tried, in turn, off the one he wants.
constexpr float kSafeDrop = 1.5f;
constexpr float kFootingProbe = 1.0f;
constexpr int kFootingSamples = 3;
// Stopped at a roof's edge above the target, he walks back this far and jumps this far short of where he
// stopped, running.
constexpr float kRunUpDistance = 3.0f;
constexpr float kLeapReach = 1.0f;
constexpr float kShortOfTheWall = 0.9f;  ///< of the way to a wall ahead, where its foot is looked for
constexpr float kFootingBearings[] = {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f};
// Blows that leave the enemy's health where it was for this long do not land: step round.
constexpr double kStallTime = 5.0;
constexpr float kSidestepAcross = 3.5f;
constexpr float kSidestepOn = 1.5f;
// Beyond this the hero sprints (a sprint only runs straight ahead, so only when facing the way).
constexpr float kSprintDistance = 8.0f;
constexpr float kSprintAlignment = 15.0f;  ///< degrees off the way at most while sprinting
constexpr float kRunAlignment = 70.0f;     ///< beyond this he slows to turn
constexpr float kStrikeAlignment = 35.0f;  ///< blows are thrown only this close to facing the enemy
// The web flies straight along the hero's facing and takes a street fighter's whole health, whatever the
// range: thrown within this far, with his body this close to facing the enemy, as soon as the cooldown has
// run (a frame or so after it; without the hero's own figure, this often).
constexpr float kWebFar = 12.0f;
constexpr float kWebAlignment = 20.0f;
constexpr double kWebMargin = 0.05;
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
// A parked bus this near, with the fighter it is for this near to it, is worth the lift (2.7 s): the thrown
// copy blows up where it lands and knocks down everyone round it. Not reached in this long, it is left, and
// no bus is tried again for a while.
constexpr float kVehicleDetour = 12.0f;
constexpr float kVehicleReach = 20.0f;
constexpr double kVehicleWalkTime = 8.0;
constexpr double kVehicleRetryTime = 20.0;
// The copy leaves the hands at about 15 m/s from overhead and blows up on the first thing it strikes, 8 m
// round (the hero is not hurt by it): thrown at a fighter no farther than this, this close to straight
// ahead. Carried longer than the limit, it is thrown anyway (the fists stay locked while the bus is overhead).
constexpr float kThrowNear = 6.0f;  ///< a fighter nearer than this is not worth walking to the bus for
constexpr float kThrowFar = 13.0f;
constexpr float kThrowAlignment = 20.0f;
constexpr double kCarryTimeLimit = 12.0;
constexpr const char* kVehicleTag = "Pickable";

// Below this share of his health the hero keeps out of the shooters' fire (a shot takes 10) and goes for the
// fighters first. A shooter sees him within its gun's range when the ray from its muzzle to his chest meets
// nothing else, the test its gun makes. Cover is the nearest spot on these rings round him, reached in a
// straight run, where that ray is stopped by a wall; he holds it while the fighters come to him, then goes on
// for a while before hiding again (the shooters never move, and a level must still be finished).
constexpr float kLowHealth = 0.4f;
constexpr float kShooterSight = 21.0f;
constexpr float kChestHeight = 1.3f;
constexpr float kKneeHeight = 0.5f;
constexpr float kCoverRings[] = {2.0f, 4.0f, 6.0f, 8.0f, 11.0f};
constexpr int kCoverBearings = 16;
constexpr float kCoverMargin = 0.5f;  ///< metres: half his shoulders' width, and how near the spot he stops
constexpr float kCoverReach = 0.5f;
constexpr double kCoverHoldTime = 6.0;
constexpr double kCoverRetryTime = 8.0;
constexpr float kShooterLastResort = 1000.0f;  ///< metres added to a shooter's distance when choosing, low

// The hammer: thrown from this band of distances once he faces the enemy this closely, struck with at arm's
// length, a throw or a blow at most this often.
constexpr float kHammerThrowNear = 4.0f;
constexpr float kHammerThrowFar = 18.0f;
constexpr float kHammerAlignment = 10.0f;
constexpr float kHammerReach = 1.8f;
constexpr double kHammerInterval = 0.8;

const PilotHands::Control kSprint{"Sprint", true};
const PilotHands::Control kHammerStickX{"Horizontal", true};
const PilotHands::Control kHammerStickY{"Vertical", true};
const PilotHands::Control kHammerThrow{"hit1", true};
const PilotHands::Control kHammerBlow{"hit2", true};
const PilotHands::Control kPunch{"Punch", true};
const PilotHands::Control kKick{"Kick", true};
const PilotHands::Control kWebThrow{"WebThrow", true};
const PilotHands::Control kJump{"Jump", false};
const PilotHands::Control kJumpOnScreen{"Jump", true};
const PilotHands::Control kCrawlAdvance{"VCrawlJoystick", true};
const PilotHands::Control kStick{"Vertical", false};
const PilotHands::Control kStickOnScreen{"VerticalJoystick", true};
const PilotHands::Control kLook{"Mouse X", false};
const PilotHands::Control kLookOnScreen{"Camera X", true};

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
    m_vehicle = nullptr;
    m_route.clear();
}

bool Pilot::InPlay() const {
    if (!m_hero || !(m_camera || (m_hammer && m_rig)) || m_world.GetTime().timeScale <= 0.0f)
        return false;
    const ObjectiveHandler* objectives = ObjectiveHandler::instance.Get();
    if (!objectives || objectives->AllObjectives.empty())
        return true;
    return objectives->CurrentObjective() && !objectives->fading;
}

void Pilot::Think() {
    m_hands.BeginFrame();
    ++m_frame;
    if (ClickWantedButton()) {
        m_hands.ReleaseAll();
        return;
    }
    FindHero();
    if (!InPlay()) {
        LetGo();
        return;
    }
    sky::GameObject* hero = m_hero.Get();
    // Touch steers by the on-screen stick and camera pad, simple mode by the plain axes and the mouse.
    const bool touch = GameControl::CurrentMode() == ControlMode::touch;
    m_forward = touch ? &kStickOnScreen : &kStick;
    m_look = touch ? &kLookOnScreen : &kLook;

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
    if (const MeleeWeaponHandler* hammer = m_hammer.Get(); hammer && m_rig) {
        WieldHammer(*hammer, position, target->GetTransform().Position());
        return;
    }
    const auto* body = hero->GetComponent<ThirdPersonCharacter>();
    if (!body || !m_camera) {
        LetGo();
        return;
    }
    if (body->CameraMode == CharacterCameraMode::Crawller) {
        Crawl(position, target->GetTransform().Position());
        return;
    }
    m_hands.SetAxis(kCrawlAdvance, 0.0f);
    if (const auto* lift = hero->GetComponent<PICKTHROW_SCRIPT>(); lift && UseVehicle(*lift, *hero, position))
        return;
    Pursue(*hero, *body, position, target->GetTransform().Position());
}

void Pilot::Pursue(const sky::GameObject& hero, const ThirdPersonCharacter& body, const sky::Vector3& position,
                   const sky::Vector3& goal) {
    const float distance = sky::Vector3::Distance(position, goal);
    BreakAwayWhenMobbed(hero, position);
    if (TakeCover(position, distance))
        return;
    if (m_world.GetTime().time < m_retreatUntil && FlatDistance(position, m_retreatTo) > kWaypointReach) {
        Steer(position, m_retreatTo, INFINITY);
        return;
    }
    const bool climb = OnARoofAbove(position, goal);
    if (!climb) {
        m_faces.clear();
    } else {
        if (sky::Vector3::Distance(m_climbGoal, goal) > kClimbSpacing)
            BeginClimb(position, body, goal);
        if (m_face < m_faces.size()) {
            ClimbFromTheFace(position, body);
            Fight(distance);
            return;
        }
    }
    Steer(position, climb ? ClimbSpot(goal) : NextWaypoint(position), distance);
    LeapOffTheEdge(position);
    Fight(distance);
    if (climb)
        RunUpToTheWall(position, body);
    WatchForStuck(position, climb);
}

// ---- dialogs ----

const Pilot::Wish* Pilot::WantedOperation(const sky::Button& button) const {
    for (const Wish& wanted : m_wantedButtons) {
        for (const sky::UiAction& action : button.onClick) {
            const bool anyArgument = std::holds_alternative<std::monostate>(wanted.argument);
            if (action.operation == wanted.operation && (anyArgument || action.argument == wanted.argument))
                return &wanted;
        }
    }
    return nullptr;
}

namespace {

/// The button of `entry` if a player could press it now: usable, shown, and the topmost thing at its centre.
const sky::Button* Pressable(const sky::UiSystem& ui, const sky::UiSystem::Entry& entry) {
    const sky::Button* button = entry.object->GetComponent<sky::Button>();
    if (!button || !button->IsInteractable() || !entry.interactive || entry.alpha < 0.5f)
        return nullptr;
    return ui.HitTest(entry.rect.Center()) == entry.object ? button : nullptr;
}

/// The screen as the last layout left it, every object of it still there. Objects removed at the end of the
/// last frame (a panel closed, the scene's controls gone with a dead hero) leave it out of date until the
/// next layout: the pilot then waits a frame, as an eye waits for the screen to settle.
const sky::UiSystem* CurrentScreen(const sky::World& world) {
    const sky::UiSystem* ui = world.FindSystem<sky::UiSystem>();
    if (!ui)
        return nullptr;
    for (const sky::UiSystem::Entry& entry : ui->Entries()) {
        if (!entry.live)
            return nullptr;
    }
    return ui;
}

}  // namespace

bool Pilot::ClickButtonOn(const sky::GameObject* object) {
    // A click lands when the button lifts, a frame later: until then the button still looks pressable.
    const sky::UiSystem* ui = CurrentScreen(m_world);
    const double now = m_world.GetTime().unscaledTime;
    if (!object || !ui || m_hands.Clicking() || now < m_nextClickTime)
        return false;
    for (const sky::UiSystem::Entry& entry : ui->Entries()) {
        if (entry.object != object)
            continue;
        const sky::Button* button = Pressable(*ui, entry);
        if (!button)
            return false;
        m_hands.Click(entry.rect.Center());
        m_lastClicked = button->onClick.empty() ? std::string() : button->onClick.front().operation;
        ++m_clicks;
        m_nextClickTime = now + kClickInterval;
        return true;
    }
    return false;
}

bool Pilot::ClickWantedButton() {
    const sky::UiSystem* ui = CurrentScreen(m_world);
    if (!ui || m_hands.Clicking())
        return m_hands.Clicking();
    const double now = m_world.GetTime().unscaledTime;
    if (now < m_nextClickTime)
        return false;
    const sky::UiSystem::Entry* best = nullptr;
    size_t bestRank = m_wantedButtons.size();
    for (const sky::UiSystem::Entry& entry : ui->Entries()) {
        const sky::Button* button = entry.object->GetComponent<sky::Button>();
        const Wish* operation = button ? WantedOperation(*button) : nullptr;
        if (!operation)
            continue;
        const size_t rank = static_cast<size_t>(operation - m_wantedButtons.data());
        if (rank < bestRank && Pressable(*ui, entry)) {
            best = &entry;
            bestRank = rank;
        }
    }
    if (!best)
        return false;
    m_hands.Click(best->rect.Center());
    m_lastClicked = m_wantedButtons[bestRank].operation;
    ++m_clicks;
    m_nextClickTime = now + kClickInterval;
    return true;
}

// ---- seeing ----

void Pilot::BreakAwayWhenMobbed(const sky::GameObject& hero, const sky::Vector3& position) {
    const auto* health = hero.GetComponent<HealthManager>();
    if (!health)
        return;
    const bool hurt = health->hp < m_lastHealth;
    m_lastHealth = health->hp;
    // Blows from several sides in turn keep him staggered, and a staggered hero strikes nothing: he runs out
    // of the ring and comes back at them one by one (the web first, on the way in).
    if (!hurt || m_crowd < kMobSize || m_world.GetTime().time < m_retreatUntil)
        return;
    sky::Vector3 away(position.x - m_crowdCentre.x, 0.0f, position.z - m_crowdCentre.z);
    if (away.Magnitude() < 0.1f)
        away = -hero.GetTransform().Forward();
    RetreatTowards(position, away, kBreakAwayDistance, kBreakAwayTime);
}

bool Pilot::RetreatTowards(const sky::Vector3& hero, const sky::Vector3& direction, float distance, double seconds) {
    const sky::Vector3 flat = sky::Vector3(direction.x, 0.0f, direction.z).Normalized();
    for (const float bearing : kFootingBearings) {
        const float angle = bearing * sky::Mathf::kDeg2Rad;
        const sky::Vector3 turned(flat.x * std::cos(angle) + flat.z * std::sin(angle), 0.0f,
                                  flat.z * std::cos(angle) - flat.x * std::sin(angle));
        const sky::Vector3 spot = hero + turned * distance;
        if (TargetBelow(hero) || FootingAllTheWay(hero, spot)) {
            m_retreatTo = spot;
            m_retreatUntil = m_world.GetTime().time + seconds;
            return true;
        }
    }
    return false;
}

bool Pilot::TargetBelow(const sky::Vector3& hero) const {
    const sky::GameObject* target = m_target.Get();
    return target && target->GetTransform().Position().y < hero.y - kRoofHeight;
}

bool Pilot::FootingAllTheWay(const sky::Vector3& hero, const sky::Vector3& spot) const {
    const auto& physics = m_world.System<sky::PhysicsWorld>();
    for (int sample = 1; sample <= kFootingSamples; ++sample) {
        const sky::Vector3 at = sky::Vector3::Lerp(hero, spot, static_cast<float>(sample) / kFootingSamples);
        if (!physics.Raycast(sky::Vector3(at.x, hero.y + kFootingProbe, at.z), sky::Vector3::Down(),
                             kFootingProbe + kSafeDrop, sky::LayerMask::DefaultRaycastLayers(),
                             sky::QueryTriggers::Ignore)) {
            return false;
        }
    }
    return true;
}

void Pilot::Crawl(const sky::Vector3& hero, const sky::Vector3& goal) {
    // On the wall the crawl stick climbs the way his head points, up: the crawl ends standing on top. A wall
    // caught by a hop on the way to someone below (a tower beside the roof he fights on) is let go of.
    StandStill();
    const bool goalBelow = goal.y < hero.y - kLetGoDepth;
    m_hands.SetAxis(kCrawlAdvance, goalBelow ? 0.0f : 1.0f);
    if (goalBelow)
        Jump(hero);
}

void Pilot::Jump(const sky::Vector3& hero) {
    const double now = m_world.GetTime().time;
    if (now - m_lastJumpTime < kJumpInterval)
        return;
    const bool touch = GameControl::CurrentMode() == ControlMode::touch;
    m_hands.Tap(touch ? kJumpOnScreen : kJump);
    m_lastJumpTime = now;
    m_stuckFrom = hero;
    m_stuckSince = now;
}

void Pilot::Hop(const sky::Vector3& hero) {
    // A jump with a wall within the grab's reach ahead is a leap onto that wall: from a roof, over the
    // street to the next building. Where a drop lies between, he steps aside instead, unless the way on is
    // down there anyway (the crawl lets go of a wall above the target).
    if (!TargetBelow(hero) && LeapsOverADrop(hero)) {
        StepAside();
        return;
    }
    Jump(hero);
}

bool Pilot::LeapsOverADrop(const sky::Vector3& hero) const {
    // The grab's own ray: from his shoulders' height along his facing, as far as the jump reaches.
    const auto* body = m_hero->GetComponent<ThirdPersonCharacter>();
    sky::RaycastHit wall;
    return body &&
           m_world.System<sky::PhysicsWorld>().Raycast(hero + sky::Vector3::Up() * kGrabLookHeight,
                                                       body->GetTransform().Forward(), wall, body->jumpRange,
                                                       body->CrawlerGround, sky::QueryTriggers::Ignore) &&
           !FootingAllTheWay(hero, sky::Vector3::Lerp(hero, wall.point, kShortOfTheWall));
}

float Pilot::StrikeRange() const {
    return m_targetIsShooter ? kShooterStrikeRange : kStrikeRange;
}

void Pilot::FindHero() {
    if (!m_hero) {
        m_hero = m_world.FindWithTag("Player");
        m_health = m_hero ? m_hero->GetComponent<HealthManager>() : nullptr;
        m_hammer = m_hero ? m_hero->GetComponent<MeleeWeaponHandler>() : nullptr;
        // The buses stand where the scene put them; a lifted one is hidden for good.
        std::vector<sky::GameObject*> vehicles;
        if (m_hero)
            m_world.FindAllWithTag(kVehicleTag, vehicles);
        m_vehicles.assign(vehicles.begin(), vehicles.end());
    }
    if (!m_camera && !m_rig) {
        if (sky::GameObject* camera = m_world.FindWithTag("MainCamera")) {
            m_camera = camera->GetComponent<PlayerCamera>();
            m_rig = camera->GetComponent<sky::FreeLookRig>();
        }
    }
}

void Pilot::ChooseTarget(const sky::Vector3& hero) {
    const ObjectiveHandler* objectives = ObjectiveHandler::instance.Get();
    const Objective* objective = objectives ? objectives->CurrentObjective() : nullptr;
    m_target = nullptr;
    m_targetIsShooter = false;
    m_shooters.clear();
    m_crowd = 0;
    const bool low = LowOnHealth();
    float nearest = INFINITY;
    auto consider = [&](sky::GameObject& object, bool shooter) {
        float distance = sky::Vector3::Distance(hero, object.GetTransform().Position());
        if (shooter && low)
            distance += kShooterLastResort;
        if (distance < nearest) {
            nearest = distance;
            m_target = &object;
            return true;
        }
        return false;
    };
    if (!objective || objective->type == ObjectiveTypes::Kill) {
        m_goal = Goal::Enemy;
        m_crowdCentre = sky::Vector3::Zero();
        if (const auto* markers = m_world.FindSystem<sky::MinimapMarkers>()) {
            // The map marks shooters with squares.
            for (sky::MinimapMarker* marker : markers->All()) {
                sky::GameObject& object = marker->GetGameObject();
                const sky::Vector3 enemy = object.GetTransform().Position();
                if (sky::Vector3::Distance(hero, enemy) < kCrowdRadius) {
                    ++m_crowd;
                    m_crowdCentre = m_crowdCentre + enemy;
                }
                const bool shooter = marker->Shape() == sky::MinimapShape::Square;
                if (shooter) {
                    if (ShooterGun* gun = object.GetComponentInChildren<ShooterGun>())
                        m_shooters.emplace_back(&gun->GetGameObject());
                }
                if (consider(object, shooter))
                    m_targetIsShooter = shooter;
            }
        }
        if (m_crowd > 0)
            m_crowdCentre = m_crowdCentre * (1.0f / static_cast<float>(m_crowd));
        ChooseVehicle(hero);
        m_seenBy = LowOnHealth() ? ShooterWithASightOf(hero) : nullptr;
        return;
    }
    m_goal = Goal::Checkpoint;
    for (const AssociatedObject& shown : objective->AsociatedObjects) {
        sky::GameObject* object = shown.AObject.Get();
        if (!object || !object->ActiveInHierarchy())
            continue;
        if (CheckPoint* pad = object->GetComponentInChildren<CheckPoint>(); pad && pad->IsActiveAndEnabled())
            consider(pad->GetGameObject(), false);
    }
}

// ---- moving ----

void Pilot::PlanRoute(const sky::Vector3& hero) {
    m_route.clear();
    m_waypoint = 0;
    const sky::GameObject* target = m_target.Get();
    const auto* navigation = m_world.FindSystem<sky::NavigationSystem>();
    if (target && navigation)
        navigation->CalculatePath(hero, Destination(), m_route);
}

sky::Vector3 Pilot::Destination() const {
    // On the way to climb, the spot before the wall; otherwise the target.
    const sky::Vector3 target = m_target->GetTransform().Position();
    if (m_face < m_faces.size() && sky::Vector3::Distance(m_climbGoal, target) <= kClimbSpacing)
        return m_faces[m_face].spot;
    return target;
}

sky::Vector3 Pilot::NextWaypoint(const sky::Vector3& hero) {
    while (m_waypoint < m_route.size() && FlatDistance(hero, m_route[m_waypoint]) < kWaypointReach)
        ++m_waypoint;
    // The last corner is the target's foot on the mesh, or as near as the mesh gets: past it, head straight
    // for the target (a pad or an enemy on a roof is climbed to).
    if (m_waypoint + 1 >= m_route.size())
        return Destination();
    return m_route[m_waypoint];
}

void Pilot::Turn(float yawError) {
    const float gain = m_camera->xSpeed * kCameraInputStep;
    const float look = gain > 0.0f ? yawError * kTurnGain / gain : 0.0f;
    m_hands.SetAxis(*m_look, sky::Mathf::Clamp(look, -kMaxLook, kMaxLook));
}

void Pilot::Steer(const sky::Vector3& hero, const sky::Vector3& toward, float distance) {
    const float error = sky::Mathf::DeltaAngle(m_camera->x, YawTowards(hero, toward));
    Turn(error);
    const bool atEnemy = m_goal == Goal::Enemy && distance < StrikeRange();
    float forward = 0.0f;
    if (!atEnemy)
        forward = std::abs(error) < kRunAlignment ? 1.0f : 0.3f;
    m_hands.SetAxis(*m_forward, forward);
    m_hands.Hold(kSprint, !atEnemy && distance > kSprintDistance && std::abs(error) < kSprintAlignment);
}

void Pilot::Fight(float distance) {
    const double now = m_world.GetTime().time;
    sky::GameObject* target = m_target.Get();
    const bool facing =
        target && std::abs(sky::Mathf::DeltaAngle(
                      m_camera->x, YawTowards(m_hero->GetTransform().Position(), target->GetTransform().Position()))) <
                      kStrikeAlignment;
    const bool strike = m_goal == Goal::Enemy && distance < StrikeRange() + 0.4f && facing;
    const int beat = static_cast<int>(std::floor(now / kBlowBeat)) % 3;
    m_hands.Hold(kPunch, strike && beat < 2);
    m_hands.Hold(kKick, strike && beat == 2);
    if (strike)
        WatchForStall(*target);
    if (target && m_goal == Goal::Enemy && distance < kWebFar && WebReady(now) && WebAimedAt(*target)) {
        m_hands.Tap(kWebThrow);
        m_lastWebTime = now;
    }
}

bool Pilot::WebReady(double now) const {
    // A press before the cooldown has run, or while he is staggered, is lost and starts the cooldown again.
    const auto* fists = m_hero->GetComponent<PlayerFightController>();
    const auto* reaction = m_hero->GetComponent<EnemyReactionController>();
    const double cooldown = fists ? fists->WebBulletWaitTime + kWebMargin : kWebInterval;
    return now - m_lastWebTime > cooldown && !(reaction && reaction->reacting);
}

bool Pilot::WebAimedAt(const sky::GameObject& target) const {
    // The web leaves along his body's facing, which lags the camera while he turns.
    const sky::Transform& body = m_hero->GetTransform();
    const sky::Vector3 facing = body.Forward();
    const float yaw = std::atan2(facing.x, facing.z) * sky::Mathf::kRad2Deg;
    return std::abs(sky::Mathf::DeltaAngle(yaw, YawTowards(body.Position(), target.GetTransform().Position()))) <
           kWebAlignment;
}

void Pilot::WatchForStall(sky::GameObject& target) {
    // The health bar shows whether blows land. One that has not moved for a while means something stands
    // between them (a planter, a railing): he steps round it, on alternate sides, with a hop.
    const double now = m_world.GetTime().time;
    const auto* health = target.GetComponent<HealthManager>();
    const int hp = health ? health->hp : 0;
    if (&target != m_strikeTarget.Get() || hp != m_strikeHealth) {
        m_strikeTarget = &target;
        m_strikeHealth = hp;
        m_strikeSince = now;
        return;
    }
    if (now - m_strikeSince < kStallTime)
        return;
    m_strikeSince = now;
    StepAside();
    Hop(m_hero->GetTransform().Position());
}

void Pilot::TakeARunUp(const sky::Vector3& hero) {
    // Stopped at a roof's edge (a ledge along it) with the target down in the street: a jump from a stand
    // goes straight up and lands where it left, so he walks back a few steps and jumps as he runs at it.
    const sky::Vector3 forward = m_hero->GetTransform().Forward();
    const sky::Vector3 back = -sky::Vector3(forward.x, 0.0f, forward.z).Normalized();
    m_leapAt = hero;
    m_leapPending = true;
    m_retreatTo = hero + back * kRunUpDistance;
    m_retreatUntil = m_world.GetTime().time + kRetreatTime;
}

void Pilot::LeapOffTheEdge(const sky::Vector3& hero) {
    if (!m_leapPending)
        return;
    if (!TargetBelow(hero)) {
        m_leapPending = false;
    } else if (FlatDistance(hero, m_leapAt) < kLeapReach) {
        Jump(hero);
        m_leapPending = false;
    }
}

void Pilot::StepAside() {
    // Past the obstacle's side: across and a little on. The side changes every second try, so a long one
    // (a parked car) is tried at both of its ends.
    if (++m_sidesteps % 2 == 0)
        m_sidestepSign = -m_sidestepSign;
    const sky::Transform& body = m_hero->GetTransform();
    const sky::Vector3 on(body.Forward().x, 0.0f, body.Forward().z);
    const sky::Vector3 step = body.Right() * (m_sidestepSign * kSidestepAcross) + on.Normalized() * kSidestepOn;
    RetreatTowards(body.Position(), step, step.Magnitude(), kRetreatTime);
}

void Pilot::RunUpToTheWall(const sky::Vector3& hero, const ThirdPersonCharacter& body) {
    // Only what the crawl holds on to counts as a wall.
    sky::RaycastHit wall;
    if (!m_world.System<sky::PhysicsWorld>().Raycast(hero + sky::Vector3::Up() * kGrabLookHeight,
                                                      body.GetTransform().Forward(), wall, kGrabFar,
                                                      body.CrawlerGround, sky::QueryTriggers::Ignore)) {
        return;
    }
    m_hands.Hold(kSprint, false);
    if (wall.distance < kGrabNear) {
        // Too close to jump for it: run out a few metres from the wall, then come at it again, at the next
        // spot along it (where this one was reached pressed against the wall, in a corner, it stays so).
        m_retreatTo = wall.point + wall.normal * kRetreatDistance;
        m_retreatUntil = m_world.GetTime().time + kRetreatTime;
        ++m_climbTries;
        return;
    }
    const double now = m_world.GetTime().time;
    if (now - m_lastJumpTime >= kJumpInterval) {
        Jump(hero);
        // Should this grab fail too, the next try is at another spot.
        ++m_climbTries;
    }
}

bool Pilot::OnARoofAbove(const sky::Vector3& hero, const sky::Vector3& goal) const {
    // Close under it, or at the end of the way the mesh knows when that ends at the foot of the building: the
    // rest of the way is up the wall (a roof is an island of the mesh that no path reaches).
    if (goal.y - hero.y <= kRoofHeight)
        return false;
    if (FlatDistance(hero, goal) < kClimbReach || m_face < m_faces.size())
        return true;
    const bool onTheLastLeg = m_waypoint + 1 >= m_route.size();
    return onTheLastLeg && (m_route.empty() || goal.y - m_route.back().y > kRoofHeight);
}

void Pilot::BeginClimb(const sky::Vector3& hero, const ThirdPersonCharacter& body, const sky::Vector3& goal) {
    m_climbGoal = goal;
    m_climbTries = 0;
    const sky::Vector3 toward(goal.x - hero.x, 0.0f, goal.z - hero.z);
    m_climbAxis = sky::Vector3::Cross(sky::Vector3::Up(), toward).Normalized();
    FindClimbFaces(hero, body, goal);
}

void Pilot::FindClimbFaces(const sky::Vector3& hero, const ThirdPersonCharacter& body, const sky::Vector3& goal) {
    // Pressed against the wall, or in an alley too narrow for the body to hang on the wall, a jump grabs
    // nothing: he goes round to a face that opens onto the street, the nearest by the mesh.
    m_faces.clear();
    m_face = 0;
    m_faceJumps = 0;
    const auto& physics = m_world.System<sky::PhysicsWorld>();
    const auto* navigation = m_world.FindSystem<sky::NavigationSystem>();
    sky::RaycastHit roof;
    if (!navigation || !physics.Raycast(goal + sky::Vector3::Up(), sky::Vector3::Down(), roof,
                                        kFootingProbe + kSafeDrop, body.CrawlerGround, sky::QueryTriggers::Ignore)) {
        return;
    }
    std::vector<sky::Vector3> path;
    for (int bearing = 0; bearing < kFaceBearings; ++bearing) {
        const float angle = sky::Mathf::kPi * 2.0f * static_cast<float>(bearing) / kFaceBearings;
        const sky::Vector3 out(std::sin(angle), 0.0f, std::cos(angle));
        const sky::Vector3 from = sky::Vector3(goal.x, hero.y + kGrabLookHeight, goal.z) + out * kFaceSearchRadius;
        sky::RaycastHit wall;
        if (!physics.Raycast(from, -out, wall, kFaceSearchRadius, body.CrawlerGround, sky::QueryTriggers::Ignore) ||
            wall.collider != roof.collider) {
            continue;
        }
        const sky::Vector3 normal = sky::Vector3(wall.normal.x, 0.0f, wall.normal.z).Normalized();
        sky::Vector3 spot;
        if (physics.Raycast(wall.point + normal * 0.05f, normal, kFaceClearance, sky::LayerMask::DefaultRaycastLayers(),
                            sky::QueryTriggers::Ignore) ||
            !navigation->SamplePosition(wall.point + normal * kFaceStandOff - sky::Vector3::Up() * kGrabLookHeight,
                                        kFaceSpotExtents, spot) ||
            !navigation->CalculatePath(hero, spot, path) || FlatDistance(path.back(), spot) > kWaypointReach) {
            continue;
        }
        float length = 0.0f;
        for (size_t i = 1; i < path.size(); ++i)
            length += sky::Vector3::Distance(path[i - 1], path[i]);
        m_faces.push_back({spot, wall.point, length});
    }
    std::sort(m_faces.begin(), m_faces.end(), [](const ClimbFace& a, const ClimbFace& b) { return a.way < b.way; });
    PlanRoute(hero);
}

void Pilot::ClimbFromTheFace(const sky::Vector3& hero, const ThirdPersonCharacter& body) {
    const ClimbFace& face = m_faces[m_face];
    if (FlatDistance(hero, face.spot) > kWaypointReach) {
        Steer(hero, NextWaypoint(hero), INFINITY);
        WatchForStuck(hero, false);
        return;
    }
    // On the spot: the camera turns him to the wall and a short push brings his body round; the jump then
    // grabs the wall straight ahead.
    const float wallYaw = YawTowards(hero, face.wall);
    Turn(sky::Mathf::DeltaAngle(m_camera->x, wallYaw));
    const sky::Vector3 facing = body.GetTransform().Forward();
    const float bodyError = sky::Mathf::DeltaAngle(std::atan2(facing.x, facing.z) * sky::Mathf::kRad2Deg, wallYaw);
    const bool aimed = std::abs(bodyError) < kFaceAlignment;
    m_hands.SetAxis(*m_forward, aimed ? 0.0f : 0.2f);
    m_hands.Hold(kSprint, false);
    if (!aimed || m_world.GetTime().time - m_lastJumpTime < kJumpInterval)
        return;
    Jump(hero);
    // Should the grab fail here, the next jump is from the next face along.
    if (++m_faceJumps >= kJumpsPerFace) {
        ++m_face;
        m_faceJumps = 0;
        PlanRoute(hero);
    }
}

sky::Vector3 Pilot::ClimbSpot(const sky::Vector3& goal) const {
    // Where a sill or a ledge leaves no room to grab the wall, the next try is further along it, on
    // alternate sides: 0, +3, −3, +6, −6 ... metres, then round again.
    const int step = m_climbTries % kClimbSpots;
    const float along = kClimbSpacing * static_cast<float>((step + 1) / 2) * (step % 2 == 1 ? 1.0f : -1.0f);
    return goal + m_climbAxis * along;
}

void Pilot::WatchForStuck(const sky::Vector3& hero, bool climbing) {
    const double now = m_world.GetTime().time;
    if (FlatDistance(hero, m_stuckFrom) > kStuckDistance) {
        m_stuckFrom = hero;
        m_stuckSince = now;
        m_stuckCount = 0;
        return;
    }
    const bool wantsToMove =
        m_goal == Goal::Checkpoint || sky::Vector3::Distance(hero, m_target->GetTransform().Position()) > StrikeRange();
    if (climbing || !wantsToMove || now - m_stuckSince <= kStuckTime)
        return;
    m_stuckSince = now;
    if (TargetBelow(hero)) {
        TakeARunUp(hero);
        return;
    }
    // A kerb or a low wall is jumped; what a jump does not clear (a parked car, a lamp post: things the
    // navigation mesh does not know) is walked round, on alternate sides.
    if (++m_stuckCount % 2 == 1) {
        Hop(hero);
    } else {
        StepAside();
    }
    PlanRoute(hero);
}

// ---- the bus ----

void Pilot::ChooseVehicle(const sky::Vector3& hero) {
    const double now = m_world.GetTime().time;
    const sky::GameObject* target = m_target.Get();
    if (m_vehicle || !target || m_targetIsShooter || now < m_nextVehicleTime)
        return;
    const sky::Vector3 enemy = target->GetTransform().Position();
    if (FlatDistance(hero, enemy) < kThrowNear)
        return;
    for (const sky::Ref<sky::GameObject>& vehicle : m_vehicles) {
        sky::GameObject* bus = vehicle.Get();
        if (!bus || !bus->ActiveInHierarchy())
            continue;
        const sky::Vector3 at = bus->GetTransform().Position();
        if (FlatDistance(hero, at) < kVehicleDetour && FlatDistance(at, enemy) < kVehicleReach) {
            m_vehicle = bus;
            m_vehicleSince = now;
            return;
        }
    }
}

bool Pilot::UseVehicle(const PICKTHROW_SCRIPT& lift, const sky::GameObject& hero, const sky::Vector3& position) {
    const double now = m_world.GetTime().time;
    if (lift.IsLifting()) {
        StandStill();
        return true;
    }
    if (lift.IsCarrying()) {
        if (m_carriedSince == 0.0)
            m_carriedSince = now;
        AimThrow(lift, hero, position);
        return true;
    }
    m_carriedSince = 0.0;
    // Touching a bus locks the fists, so one touched on the way to a fighter is lifted too.
    if (m_goal == Goal::Enemy && !m_targetIsShooter && ClickButtonOn(lift.PickButton.Get())) {
        m_vehicle = nullptr;
        m_nextVehicleTime = now + kVehicleRetryTime;
        StandStill();
        return true;
    }
    const sky::GameObject* bus = m_vehicle.Get();
    if (!bus)
        return false;
    if (!bus->ActiveInHierarchy() || m_goal != Goal::Enemy || now - m_vehicleSince > kVehicleWalkTime) {
        m_vehicle = nullptr;
        m_nextVehicleTime = now + kVehicleRetryTime;
        return false;
    }
    Steer(position, bus->GetTransform().Position(), INFINITY);
    WatchForStuck(position, false);
    return true;
}

void Pilot::AimThrow(const PICKTHROW_SCRIPT& lift, const sky::GameObject& hero, const sky::Vector3& position) {
    const bool overdue = m_world.GetTime().time - m_carriedSince > kCarryTimeLimit;
    const sky::GameObject* target = m_target.Get();
    if (!target || m_goal != Goal::Enemy) {
        StandStill();
        if (overdue && ClickButtonOn(lift.throwbutton.Get()))
            ++m_vehicleThrows;
        return;
    }
    // He throws along his own facing: the camera turns him, and a step forward brings his body round.
    const sky::Vector3 enemy = target->GetTransform().Position();
    const float distance = FlatDistance(position, enemy);
    const float wantedYaw = YawTowards(position, enemy);
    Turn(sky::Mathf::DeltaAngle(m_camera->x, wantedYaw));
    const sky::Vector3 facing = hero.GetTransform().Forward();
    const float bodyError = sky::Mathf::DeltaAngle(std::atan2(facing.x, facing.z) * sky::Mathf::kRad2Deg, wantedYaw);
    float forward = 0.0f;
    if (distance > kThrowFar)
        forward = 1.0f;
    else if (std::abs(bodyError) > kThrowAlignment)
        forward = 0.2f;
    m_hands.SetAxis(*m_forward, forward);
    m_hands.Hold(kSprint, false);
    m_hands.Hold(kPunch, false);
    m_hands.Hold(kKick, false);
    const bool aimed = distance < kThrowFar && std::abs(bodyError) < kThrowAlignment;
    if ((aimed || overdue) && ClickButtonOn(lift.throwbutton.Get()))
        ++m_vehicleThrows;
}

void Pilot::StandStill() {
    m_hands.SetAxis(*m_forward, 0.0f);
    m_hands.SetAxis(*m_look, 0.0f);
    m_hands.Hold(kSprint, false);
    m_hands.Hold(kPunch, false);
    m_hands.Hold(kKick, false);
}


// ---- cover ----

bool Pilot::LowOnHealth() const {
    const HealthManager* health = m_health.Get();
    return health && health->HP > 0 && static_cast<float>(health->hp) < kLowHealth * static_cast<float>(health->HP);
}

sky::GameObject* Pilot::ShooterWithASightOf(const sky::Vector3& hero) const {
    const auto& physics = m_world.System<sky::PhysicsWorld>();
    const sky::Vector3 chest = hero + sky::Vector3::Up() * kChestHeight;
    sky::GameObject* nearest = nullptr;
    float nearestDistance = kShooterSight;
    for (const sky::Ref<sky::GameObject>& shooter : m_shooters) {
        sky::GameObject* muzzle = shooter.Get();
        if (!muzzle || !muzzle->ActiveInHierarchy())
            continue;
        const sky::Vector3 from = muzzle->GetTransform().Position();
        const sky::Vector3 toChest = chest - from;
        const float distance = toChest.Magnitude();
        if (distance >= nearestDistance || distance < 0.01f)
            continue;
        sky::RaycastHit hit;
        const bool blocked = physics.Raycast(from, toChest * (1.0f / distance), hit, distance,
                                             sky::LayerMask::DefaultRaycastLayers(), sky::QueryTriggers::Ignore) &&
                             &hit.collider->GetGameObject() != m_hero.Get() && hit.distance < distance - 0.5f;
        if (!blocked) {
            nearest = muzzle;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool Pilot::FindCover(const sky::Vector3& hero, const sky::Vector3& muzzle) {
    const auto& physics = m_world.System<sky::PhysicsWorld>();
    const sky::Vector3 knee = sky::Vector3::Up() * kKneeHeight;
    const sky::Vector3 chest = sky::Vector3::Up() * kChestHeight;
    for (const float radius : kCoverRings) {
        for (int bearing = 0; bearing < kCoverBearings; ++bearing) {
            const float angle = sky::Mathf::kPi * 2.0f * static_cast<float>(bearing) / kCoverBearings;
            const sky::Vector3 spot = hero + sky::Vector3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            // A straight run there, and the shot from the muzzle stopped on its way.
            const sky::Vector3 run = spot - hero;
            if (physics.Raycast(hero + knee, run * (1.0f / radius), radius + 0.5f, sky::LayerMask::DefaultRaycastLayers(),
                                sky::QueryTriggers::Ignore)) {
                continue;
            }
            if (ShotStopped(muzzle, spot + chest)) {
                m_coverAt = spot;
                return true;
            }
        }
    }
    return false;
}

bool Pilot::ShotStopped(const sky::Vector3& muzzle, const sky::Vector3& chest) const {
    // The hero is wider than a ray and does not stop on the spot: the shots at his shoulders must be stopped
    // too. Only what stands still is cover: not the hero himself, nor an enemy or a car going by.
    const auto& physics = m_world.System<sky::PhysicsWorld>();
    const sky::Vector3 shot = chest - muzzle;
    const sky::Vector3 across = sky::Vector3::Cross(sky::Vector3::Up(), shot).Normalized() * kCoverMargin;
    for (const sky::Vector3& aim : {chest, chest + across, chest - across}) {
        const sky::Vector3 line = aim - muzzle;
        const float length = line.Magnitude();
        sky::RaycastHit hit;
        if (length < 0.01f || !physics.Raycast(muzzle, line * (1.0f / length), hit, length - kCoverMargin,
                                               sky::LayerMask::DefaultRaycastLayers(), sky::QueryTriggers::Ignore) ||
            hit.collider->AttachedRigidbody()) {
            return false;
        }
    }
    return true;
}

bool Pilot::TakeCover(const sky::Vector3& position, float targetDistance) {
    const double now = m_world.GetTime().time;
    if (now >= m_coverUntil) {
        const sky::GameObject* muzzle = m_seenBy.Get();
        if (!muzzle || !LowOnHealth() || now < m_nextCover)
            return false;
        m_nextCover = now + kCoverRetryTime;
        if (!FindCover(position, muzzle->GetTransform().Position()))
            return false;
        m_coverUntil = now + kCoverHoldTime;
        m_nextCover = m_coverUntil + kCoverRetryTime;
        m_seenBy = nullptr;
    }
    // A fighter that came up is fought where he stands.
    if (m_goal == Goal::Enemy && targetDistance < StrikeRange() + 0.4f)
        return false;
    if (FlatDistance(position, m_coverAt) > kCoverReach) {
        Steer(position, m_coverAt, INFINITY);
        WatchForStuck(position, false);
    } else {
        StandStill();
    }
    return true;
}

// ---- the hammer ----

void Pilot::WieldHammer(const MeleeWeaponHandler& hammer, const sky::Vector3& hero, const sky::Vector3& goal) {
    // His stick is read from the camera: the way to the enemy, turned into the camera's frame. He turns to
    // face where he walks, so a short push brings him round to throw or strike.
    const double now = m_world.GetTime().time;
    const float toward = YawTowards(hero, goal);
    const float relative = sky::Mathf::DeltaAngle(m_rig->Yaw(), toward) * sky::Mathf::kDeg2Rad;
    const float distance = FlatDistance(hero, goal);
    const sky::Vector3 facing = m_hero->GetTransform().Forward();
    const float facingError = std::abs(sky::Mathf::DeltaAngle(std::atan2(facing.x, facing.z) * sky::Mathf::kRad2Deg, toward));
    const bool canThrow = !hammer.HammerThrown && distance > kHammerThrowNear && distance < kHammerThrowFar;
    const bool inReach = distance < kHammerReach;
    float push = 1.0f;
    if (canThrow || inReach)
        push = facingError > kHammerAlignment ? 0.3f : 0.0f;
    m_hands.SetAxis(kHammerStickX, std::sin(relative) * push);
    m_hands.SetAxis(kHammerStickY, std::cos(relative) * push);
    if (now - m_lastHammerTime < kHammerInterval || facingError > kHammerAlignment)
        return;
    if (canThrow) {
        m_hands.Tap(kHammerThrow);
        ++m_hammerThrows;
        m_lastHammerTime = now;
    } else if (inReach && !hammer.HammerThrown) {
        m_hands.Tap(kHammerBlow);
        m_lastHammerTime = now;
    }
}

}  // namespace skyline
