#pragma once
// The autoplay pilot: plays the game the way a player does, through the input layer only. Each frame it reads
// what a player sees (the buttons on the screen, the objective in play, the enemies' marks on the minimap,
// the checkpoint pads, the hero's health) and works the controls: it clicks the wanted dialog buttons, runs or
// sprints along the navigation mesh to the nearest marked enemy or to the checkpoint, turns the camera to steer
// (the hero runs where the camera looks), and fights with punches, kicks and the web; a parked bus near a group
// of fighters is lifted and thrown into them. The hammer hero (a camera-relative walker under a free-look
// camera) throws his hammer at an enemy from afar and strikes with it up close. Low on health it goes for the fighters before the shooters and
// keeps out of a shooter's line of fire, behind a wall, while the fighters come to it. It never changes the
// game's state itself.
//
// A scene without an objective chain (a fight scene of its own) is free play: it hunts every marked enemy.

#include <cmath>
#include <string>
#include <vector>

#include "autoplay/PilotHands.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputId.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeInfo.h"

namespace sky {
class Button;
class FreeLookRig;
class GameObject;
class World;
}  // namespace sky

namespace skyline {

class HealthManager;
class MeleeWeaponHandler;
class PICKTHROW_SCRIPT;
class PlayerCamera;
class ThirdPersonCharacter;

class Pilot {
public:
    /// A button to click, by the operation its click runs ("StartGame", "OnTapNext", ...) and, where one
    /// operation serves many buttons, the argument it passes (a level button's index).
    struct Wish {
        Wish(const char* name) : operation(name) {}
        Wish(std::string name, int value) : operation(std::move(name)), argument(value) {}
        std::string operation;
        sky::OperationArgument argument;  ///< empty: any
    };

    explicit Pilot(sky::World& world);

    /// The buttons to click, in order of preference. Buttons running anything else are left alone.
    void SetWantedButtons(std::vector<Wish> wishes) { m_wantedButtons = std::move(wishes); }
    /// Reads the scene and works the controls for the next frame. Call once before every frame.
    void Think();
    /// The operation of the last button clicked (empty before the first), and how many clicks so far.
    const std::string& LastClicked() const { return m_lastClicked; }
    int Clicks() const { return m_clicks; }
    /// Buses thrown so far.
    int VehicleThrows() const { return m_vehicleThrows; }
    /// Hammer throws asked for so far.
    int HammerThrows() const { return m_hammerThrows; }
    /// Lets go of every control (between levels and scenes).
    void LetGo();

private:
    enum class Goal { None, Enemy, Checkpoint };

    bool ClickWantedButton();
    const Wish* WantedOperation(const sky::Button& button) const;
    /// Clicks the button on `object` if a player could press it now.
    bool ClickButtonOn(const sky::GameObject* object);
    bool InPlay() const;
    void FindHero();
    void ChooseTarget(const sky::Vector3& hero);
    /// Runs, climbs and fights towards the target at `goal`.
    void Pursue(const sky::GameObject& hero, const ThirdPersonCharacter& body, const sky::Vector3& position,
                const sky::Vector3& goal);
    void PlanRoute(const sky::Vector3& hero);
    sky::Vector3 NextWaypoint(const sky::Vector3& hero);
    void Steer(const sky::Vector3& hero, const sky::Vector3& toward, float distance);
    void Fight(float distance);
    void WatchForStuck(const sky::Vector3& hero, bool climbing);
    /// Where the route leads: the target, or the spot a climb to it starts from.
    sky::Vector3 Destination() const;
    void BeginClimb(const sky::Vector3& hero, const ThirdPersonCharacter& body, const sky::Vector3& goal);
    void FindClimbFaces(const sky::Vector3& hero, const ThirdPersonCharacter& body, const sky::Vector3& goal);
    void ClimbFromTheFace(const sky::Vector3& hero, const ThirdPersonCharacter& body);
    sky::Vector3 ClimbSpot(const sky::Vector3& goal) const;
    void RunUpToTheWall(const sky::Vector3& hero, const ThirdPersonCharacter& body);
    void Crawl(const sky::Vector3& hero, const sky::Vector3& goal);
    bool WebReady(double now) const;
    bool WebAimedAt(const sky::GameObject& target) const;
    void WatchForStall(sky::GameObject& target);
    void StepAside();
    void TakeARunUp(const sky::Vector3& hero);
    void LeapOffTheEdge(const sky::Vector3& hero);
    /// Sets the spot to run to for `seconds`: `distance` along `direction`, or off it as little as keeps
    /// ground under him all the way; false (and nothing set) where every way ends in a drop.
    bool RetreatTowards(const sky::Vector3& hero, const sky::Vector3& direction, float distance, double seconds);
    /// The target stands below a roof or a ledge he is on.
    bool TargetBelow(const sky::Vector3& hero) const;
    bool FootingAllTheWay(const sky::Vector3& hero, const sky::Vector3& spot) const;
    /// The target stands on a roof above him that he must climb to.
    bool OnARoofAbove(const sky::Vector3& hero, const sky::Vector3& goal) const;
    void BreakAwayWhenMobbed(const sky::GameObject& hero, const sky::Vector3& position);
    /// Hides from the shooter that sees a hero low on health; true while it takes the controls.
    bool TakeCover(const sky::Vector3& position, float targetDistance);
    bool FindCover(const sky::Vector3& hero, const sky::Vector3& muzzle);
    bool ShotStopped(const sky::Vector3& muzzle, const sky::Vector3& chest) const;
    bool LowOnHealth() const;
    /// The muzzle of the nearest shooter in range with a clear shot at the hero, if any.
    sky::GameObject* ShooterWithASightOf(const sky::Vector3& hero) const;
    void Jump(const sky::Vector3& hero);
    /// A jump over a kerb or an obstacle, unless it would leap onto a wall beyond a drop.
    void Hop(const sky::Vector3& hero);
    /// A jump now would grab a wall ahead with a drop between him and its foot.
    bool LeapsOverADrop(const sky::Vector3& hero) const;
    /// Lifting, carrying and throwing a bus; true while it takes the controls.
    bool UseVehicle(const PICKTHROW_SCRIPT& lift, const sky::GameObject& hero, const sky::Vector3& position);
    void ChooseVehicle(const sky::Vector3& hero);
    void AimThrow(const PICKTHROW_SCRIPT& lift, const sky::GameObject& hero, const sky::Vector3& position);
    void StandStill();
    /// The hammer hero's turn: walking by the stick seen from the camera, throwing and striking.
    void WieldHammer(const MeleeWeaponHandler& hammer, const sky::Vector3& hero, const sky::Vector3& goal);
    float StrikeRange() const;
    void Turn(float yawError);

    sky::World& m_world;
    PilotHands m_hands;
    const PilotHands::Control* m_forward = nullptr;  ///< the stick's forward axis in the control mode in force
    const PilotHands::Control* m_look = nullptr;     ///< the camera's yaw axis
    std::vector<Wish> m_wantedButtons;
    std::string m_lastClicked;
    int m_clicks = 0;
    double m_nextClickTime = 0.0;

    sky::Ref<sky::GameObject> m_hero;
    sky::Ref<HealthManager> m_health;
    sky::Ref<PlayerCamera> m_camera;
    sky::Ref<MeleeWeaponHandler> m_hammer;  ///< the hero's hammer, if he has one
    sky::Ref<sky::FreeLookRig> m_rig;       ///< the free-look camera the hammer hero walks by
    std::vector<sky::Ref<sky::GameObject>> m_vehicles;  ///< the scene's pickable buses, found with the hero
    sky::Ref<sky::GameObject> m_vehicle;                ///< the bus walked to, if any
    double m_vehicleSince = 0.0;
    double m_nextVehicleTime = 0.0;                     ///< no bus is walked to before this
    double m_carriedSince = 0.0;                        ///< when the bus came into the hands (0: not carried)
    int m_vehicleThrows = 0;
    int m_hammerThrows = 0;
    double m_lastHammerTime = 0.0;
    Goal m_goal = Goal::None;
    sky::Ref<sky::GameObject> m_target;
    bool m_targetIsShooter = false;
    sky::Vector3 m_climbGoal{INFINITY, 0.0f, 0.0f};  ///< where the target stood when its climb spots were chosen
    sky::Vector3 m_climbAxis;               ///< along the wall under it
    int m_climbTries = 0;
    struct ClimbFace {
        sky::Vector3 spot;  ///< on the mesh, in the jump band before the wall
        sky::Vector3 wall;  ///< the point of the wall he jumps at
        float way = 0.0f;   ///< metres along the mesh from where he was
    };
    std::vector<ClimbFace> m_faces;  ///< of the building under the target, nearest first
    size_t m_face = 0;               ///< the face tried now
    int m_faceJumps = 0;
    sky::Vector3 m_retreatTo;    ///< a point out from a wall too close to grab
    double m_retreatUntil = 0.0;
    int m_crowd = 0;             ///< enemies close round the hero at the last look
    sky::Vector3 m_crowdCentre;  ///< their middle
    int m_lastHealth = 0;
    std::vector<sky::Ref<sky::GameObject>> m_shooters;  ///< the muzzles of the marked shooters at the last look
    sky::Ref<sky::GameObject> m_seenBy;                 ///< the muzzle of a shooter that has him in sight
    sky::Vector3 m_coverAt;                             ///< where that shooter cannot see him
    double m_coverUntil = 0.0;
    double m_nextCover = 0.0;
    sky::Ref<sky::GameObject> m_strikeTarget;  ///< whom the blows go to, and since when its health stood still
    int m_strikeHealth = 0;
    double m_strikeSince = 0.0;
    float m_sidestepSign = 1.0f;
    int m_sidesteps = 0;
    std::vector<sky::Vector3> m_route;
    size_t m_waypoint = 0;
    int64_t m_frame = 0;
    double m_lastWebTime = 0.0;
    sky::Vector3 m_stuckFrom;
    double m_stuckSince = 0.0;
    double m_lastJumpTime = 0.0;
    int m_stuckCount = 0;  ///< stops in a row at the same place
    sky::Vector3 m_leapAt;       ///< where he stopped at a roof's edge, to jump from on the run
    bool m_leapPending = false;
};

}  // namespace skyline
