#pragma once
// The mission runtime of the play scene. On its first frame it runs the mission intro: for mission 1 (the
// "CurrentMission" key, counted from 1) a guided tour of five shots, each with a typed message, while a set
// of showcase enemies is on view and a skip button can cut it short; for any other mission it goes straight
// to the point where play may start. Either way it ends by telling the game manager to show the play button.
// It also switches the enemies of the listed missions on and off.

#include <string>
#include <vector>

#include "missions/Mission.h"
#include "platform/scene/Component.h"

namespace sky {
class GameObject;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Missions;
class SmoothFollow;

class MissionHandler : public sky::Behaviour {
    SKY_COMPONENT(MissionHandler, sky::Behaviour)

public:
    /// Content fields under the names below (the tour needs five targets and five messages); operations
    /// "InitializeMission" and "Skip".
    static void Describe(sky::TypeBuilder<MissionHandler>& t);

    /// The play scene's mission runtime, or null.
    static MissionHandler* instance() { return _instance.Get(); }
    /// Whether the tour of mission 1 is playing in the current play scene.
    static bool IsTouring();

    /// The tour's shots: distance and height handed to the camera, and the wait after the shot.
    struct Shot {
        float distance;
        float height;
        float wait;
    };
    static constexpr int kShotCount = 5;
    static const Shot kShots[kShotCount];

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Switches on the enemies of the current mission and off those of every other.
    void InitializeMission();
    /// Switches the enemies of mission `index` of MissionList on or off.
    void ToggleAIs(int index, bool state);
    /// Activates every set entry.
    void EnableExtra(const std::vector<sky::Ref<sky::Transform>>& list);
    /// Removes every set entry.
    void DisableExtra(const std::vector<sky::Ref<sky::Transform>>& list);
    /// The skip button: the tour ends at once, as after its last shot.
    void Skip();

    std::vector<Mission> MissionList;           ///< entry i: mission number i + 1
    sky::Ref<Missions> missions;                ///< the typed message display; found on creation
    sky::Ref<SmoothFollow> Cam;                 ///< the tour camera; found on creation, removed at the end
    std::vector<sky::Ref<sky::Transform>> AllCams;  ///< the shot targets
    std::vector<std::string> all;               ///< the shot messages
    sky::Ref<sky::GameObject> SkipBtn;          ///< the skip button
    std::vector<AIObject> AIsForTweening;       ///< showcase enemies on view during the tour

private:
    static sky::Ref<MissionHandler> _instance;

    sky::Coroutine Intro();
    void TearDownIntro();
    void SetShowcaseActive(bool active) const;
    void HandOver();

    bool m_touring = false;
    bool m_resetKey = false;  ///< the developer key that starts the tour again and forgets the rate answers
};

}  // namespace skyline
