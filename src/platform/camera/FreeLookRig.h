#pragma once
// A free-look orbit camera rig: the camera circles a follow target under two plain input axes (mouse or
// stick), keeps its distance, and pulls in when something on `lineOfSightMask` blocks the view.
//
// The follow target can be switched at any time (SetFollow); the orbit centre then eases from where it was to
// the new target over `switchTime` seconds instead of jumping, so a camera handed from the hero to a thrown
// object and back glides between them. The rig runs in LateUpdate on unscaled time: it stays smooth in slow
// motion and freezes only while the game is paused (time scale 0).

#include <string>

#include "platform/core/Vector3.h"
#include "platform/input/InputId.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/LayerMask.h"

namespace sky {

class InputSystem;
class PhysicsWorld;
template <typename T>
class TypeBuilder;

class FreeLookRig : public Behaviour {
    SKY_COMPONENT(FreeLookRig, Behaviour)

public:
    static void Describe(TypeBuilder<FreeLookRig>& t);

    /// The transform the rig orbits now (null when none is set or it was removed).
    Transform* Follow() const { return m_follow.Get(); }
    /// Orbits `target` from now on, easing the orbit centre over `switchTime`; null stops following.
    void SetFollow(Transform* target);
    /// True while the orbit centre is still easing towards a newly set target.
    bool IsSwitching() const { return m_switchElapsed < m_switchTime; }
    /// The point the camera looks at this frame.
    const Vector3& Pivot() const { return m_pivot; }
    float Yaw() const { return m_yaw; }
    float Pitch() const { return m_pitch; }
    float Distance() const { return m_distance; }

    void Start() override;
    void LateUpdate() override;

private:
    Vector3 TargetPivot(const Transform& target) const;
    void ReadLook(float dt);
    float ClearDistance() const;

    Ref<Transform> m_follow;
    Vector3 m_offset{0.0f, 1.5f, 0.0f};  ///< look-at point above the target's origin, world axes, m
    float m_distance = 4.0f;             ///< resting distance from the look-at point, m [> 0]
    float m_yaw = 0.0f;                  ///< degrees about world up (taken from the camera on the first frame)
    float m_pitch = 15.0f;               ///< degrees, positive looks down
    float m_minPitch = -30.0f;           ///< lowest pitch, degrees
    float m_maxPitch = 70.0f;            ///< highest pitch, degrees
    float m_lookSpeed = 120.0f;          ///< degrees per second at full axis deflection
    std::string m_xAxis = "Mouse X";     ///< plain axis that turns the rig
    std::string m_yAxis = "Mouse Y";     ///< plain axis that tilts it (pushing up looks down)
    float m_switchTime = 0.4f;           ///< seconds the orbit centre takes to reach a new target [>= 0]
    LayerMask m_lineOfSightMask = LayerMask::None();  ///< what pulls the camera in; none by default

    InputId m_xAxisId;
    InputId m_yAxisId;
    InputSystem* m_input = nullptr;
    PhysicsWorld* m_physics = nullptr;
    Vector3 m_pivot;
    Vector3 m_switchFrom;
    float m_switchElapsed = 0.0f;
    bool m_hasPivot = false;
};

}  // namespace sky
