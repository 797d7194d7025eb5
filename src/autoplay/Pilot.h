#pragma once
// The autoplay pilot: plays the game the way a player does, through the input layer only. Each frame it reads
// what a player sees (the buttons on the screen, the objective in play, the enemies' marks on the minimap,
// the checkpoint pads, the hero's health) and works the controls: it clicks the wanted dialog buttons, runs or
// sprints along the navigation mesh to the nearest marked enemy or to the checkpoint, turns the camera to steer
// (the hero runs where the camera looks), and fights with punches, kicks and the web. It never changes the
// game's state itself.

#include <cmath>
#include <string>
#include <vector>

#include "autoplay/PilotHands.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputId.h"
#include "platform/scene/Object.h"

namespace sky {
class Button;
class GameObject;
class World;
}  // namespace sky

namespace skyline {

class PlayerCamera;
class ThirdPersonCharacter;

class Pilot {
public:
    explicit Pilot(sky::World& world);

    /// The dialog buttons to click, by the operation their click runs ("StartGame", "OnTapNext", ...), in
    /// order of preference. Buttons running anything else are left alone.
    void SetWantedButtons(std::vector<std::string> operations) { m_wantedButtons = std::move(operations); }
    /// Reads the scene and works the controls for the next frame. Call once before every frame.
    void Think();
    /// The operation of the last button clicked (empty before the first), and how many clicks so far.
    const std::string& LastClicked() const { return m_lastClicked; }
    int Clicks() const { return m_clicks; }
    /// Lets go of every control (between levels and scenes).
    void LetGo();

private:
    enum class Goal { None, Enemy, Checkpoint };

    bool ClickWantedButton();
    const std::string* WantedOperation(const sky::Button& button) const;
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
    sky::Vector3 ClimbSpot(const sky::Vector3& hero, const sky::Vector3& goal);
    void RunUpToTheWall(const sky::Vector3& hero, const ThirdPersonCharacter& body);
    void Crawl();
    void WatchForStall(sky::GameObject& target);
    void StepAside();
    void BreakAwayWhenMobbed(const sky::GameObject& hero, const sky::Vector3& position);
    void Jump(const sky::Vector3& hero);
    float StrikeRange() const;
    void Turn(float yawError);

    sky::World& m_world;
    PilotHands m_hands;
    const PilotHands::Control* m_forward = nullptr;  ///< the stick's forward axis in the control mode in force
    const PilotHands::Control* m_look = nullptr;     ///< the camera's yaw axis
    std::vector<std::string> m_wantedButtons;
    std::string m_lastClicked;
    int m_clicks = 0;
    double m_nextClickTime = 0.0;

    sky::Ref<sky::GameObject> m_hero;
    sky::Ref<PlayerCamera> m_camera;
    Goal m_goal = Goal::None;
    sky::Ref<sky::GameObject> m_target;
    bool m_targetIsShooter = false;
    sky::Vector3 m_climbGoal{INFINITY, 0.0f, 0.0f};  ///< where the target stood when its climb spots were chosen
    sky::Vector3 m_climbAxis;               ///< along the wall under it
    int m_climbTries = 0;
    sky::Vector3 m_retreatTo;    ///< a point out from a wall too close to grab
    double m_retreatUntil = 0.0;
    int m_crowd = 0;             ///< enemies close round the hero at the last look
    sky::Vector3 m_crowdCentre;  ///< their middle
    int m_lastHealth = 0;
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
};

}  // namespace skyline
