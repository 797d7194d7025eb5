#pragma once
// The camera flight before a level: when its object is switched on, the intro camera (a SmoothFollow) is
// handed the points of CamDummies one after another, each for its delay; the ToEnable objects are shown
// meanwhile. At the end (EndIt) everything the intro showed is hidden, the level's objectives are armed,
// the game manager is told that play may start, and the component removes itself: one flight per load.
// An intro without points ends at once.

#include <vector>

#include "cameras/CamDummyDelay.h"
#include "platform/scene/Component.h"

namespace sky {
class Camera;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class SmoothFollow;

class LevelIntro : public sky::Behaviour {
    SKY_COMPONENT(LevelIntro, sky::Behaviour)

public:
    /// Content fields under the names below; operations "SwitchDummy" and "EndIt" (delayed calls).
    static void Describe(sky::TypeBuilder<LevelIntro>& t);

    void OnEnable() override;

    /// Moves the camera on to the next point; past the last one it does nothing.
    void SwitchDummy();
    /// Ends the flight: hides the intro, arms the objectives, shows the play button, removes the intro.
    void EndIt();

    /// Whether this intro has been started and has not ended yet.
    bool IsFlying() const { return m_flying; }
    /// Whether any intro of the world is in flight (the play button waits for it).
    static bool AnyInFlight(const sky::World& world);

    sky::Ref<sky::Camera> Cam;                ///< the intro camera
    sky::Ref<SmoothFollow> CamScript;         ///< the follow behaviour on Cam, looked up when enabled
    std::vector<sky::Ref<sky::GameObject>> ToEnable;  ///< shown for the duration of the flight
    std::vector<CamDummyDelay> CamDummies;    ///< the points, in order
    bool DontRotate = false;                  ///< the camera also takes each point's rotation
    float delay = 0.0f;                       ///< seconds from enabling to the end; raised to fit the points
    int index = 0;                            ///< next point to switch to
    float Cdelay = 0.0f;                      ///< running sum of point delays while scheduling

private:
    void FollowPoint(const CamDummyDelay& point);
    void SetIntroObjectsActive(bool active);

    bool m_flying = false;
    bool m_ended = false;
};

}  // namespace skyline
