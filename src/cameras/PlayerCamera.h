#pragma once
// The hero's orbit camera. After all frame updates it turns its requested yaw and pitch by the camera stick
// (touch) or the mouse (simple), clamps the pitch, eases the orbit angles, the look-at offset and the
// distance, sways slightly with the hero's speed, and pulls in when something on lineOfSightMask blocks the
// view. It freezes while the game is paused. The wall crawl rewrites yMinLimit, yMaxLimit and targetOffset.y.
//
// Keeping the hero in view: the look-at point is never placed inside what lineOfSightMask holds (a low
// ceiling stops it short), the view is tested with a sphere as wide as the camera's near box rather than a
// thin ray, the camera pulls in at once and eases back out only once the view has been clear by a margin
// (so it does not flicker along a wall), and when it comes within a metre of the hero his mannequin fades out
// instead of filling the screen. The first frame starts settled: angles, distance and place without easing.

#include "platform/core/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"

namespace sky {
class InputSystem;
class MannequinRenderer;
class PhysicsWorld;
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class PlayerCamera : public sky::Behaviour {
    SKY_COMPONENT(PlayerCamera, sky::Behaviour)

public:
    /// Content fields: the tuning and state fields below, under their own names.
    static void Describe(sky::TypeBuilder<PlayerCamera>& t);

    void Start() override;
    void LateUpdate() override;

    sky::Ref<sky::Transform> target;  ///< the followed hero; it carries a rigid body
    sky::LayerMask lineOfSightMask;   ///< layers that block the view and pull the camera in
    float smoothTime = 0.15f;         ///< smooth time of the orbit angles, s
    float smoothRotate = 0.1f;        ///< smooth time of the look-at offset, s
    float xSpeed = 150.0f;            ///< yaw input gain
    float ySpeed = 150.0f;            ///< pitch input gain
    float yMinLimit = -40.0f;         ///< lowest pitch, degrees
    float yMaxLimit = 60.0f;          ///< highest pitch, degrees
    float cameraDistance = 2.5f;      ///< resting distance behind the look-at point, m
    sky::Vector3 targetOffset;        ///< y: look-at height above the target; x: sideways shift, m
    bool visibleMouseCursor = true;   ///< whether the pointer is shown while this camera runs
    float x = 0.0f;                   ///< requested yaw, degrees
    float y = 0.0f;                   ///< requested pitch, degrees
    float z = 0.0f;                   ///< kept for scenes that set it; unused
    float xSmooth = 0.0f;             ///< smoothed yaw, degrees
    float ySmooth = 0.0f;             ///< smoothed pitch, degrees
    float zSmooth = 0.0f;             ///< smoothed roll (the sway), degrees
    float xSmooth2 = 0.0f;            ///< smoothed stick x for the sideways look-at shift
    float ySmooth2 = 0.0f;            ///< smoothed stick y for the vertical look-at shift
    float distance = 10.0f;           ///< current camera distance, m
    float xVelocity = 0.0f;           ///< easing state of xSmooth
    float yVelocity = 0.0f;           ///< easing state of ySmooth
    float zVelocity = 0.0f;           ///< easing state of zSmooth
    float xSmooth2Velocity = 0.0f;    ///< easing state of xSmooth2
    float ySmooth2Velocity = 0.0f;    ///< easing state of ySmooth2
    sky::Vector3 posVelocity;         ///< easing state of targetPos
    float distanceVelocity = 0.0f;    ///< easing state of distance
    sky::Vector3 targetPos;           ///< smoothed look-at offset from the target's position
    sky::Quaternion rotation;         ///< camera rotation computed this frame

private:
    /// This frame's camera stick or mouse deflection; false when the control mode reads neither.
    bool ReadLookInput(float& dx, float& dy) const;
    void SteerAndEase(float dx, float dy, float dt);
    void ClampPitch();
    /// The sway angle for the target's current speed, degrees.
    float Sway();
    /// The distance the camera rests at for the current pitch: closer when looking up from below.
    float RestingDistance() const;
    /// Jumps every eased value to its target (the first frame).
    void Settle();
    /// The look-at point for the offset, stopped short of anything on lineOfSightMask between it and the
    /// hero's body.
    sky::Vector3 ClearLookAt(const sky::Transform& followed, const sky::Vector3& offset) const;
    /// The distance the camera may keep along `back` from `lookAt`: pulled in at once by what blocks the
    /// view, eased back out once the view is clear by a margin.
    float UsableDistance(const sky::Vector3& lookAt, const sky::Vector3& back, float dt);
    /// Fades the hero's mannequin as the camera comes within a metre of his body.
    void FadeTarget(const sky::Transform& followed, const sky::Vector3& cameraPosition);
    /// Keeps the requested yaw in 0..360, shifting the eased yaw with it so the camera does not swing.
    void WrapYaw();

    sky::InputSystem* m_input = nullptr;
    sky::PhysicsWorld* m_physics = nullptr;
    sky::Ref<sky::Rigidbody>
        m_targetBody;  ///< the rigid body of `target`, found again when the target changes
    sky::Ref<sky::Transform> m_bodyOwner;  ///< the target m_targetBody was looked up for
    sky::Ref<sky::MannequinRenderer> m_targetLook;  ///< the mannequin of `target` that fades up close
    sky::Ref<sky::Transform> m_lookOwner;           ///< the target m_targetLook was looked up for
    float m_sightDistance = 0.0f;  ///< the distance line of sight allows, eased out after a pull-in
    float m_sightVelocity = 0.0f;  ///< easing state of m_sightDistance
    bool m_pulledIn = false;       ///< something blocked the view and the camera has not eased back out
    bool m_settled = false;        ///< the first frame has placed the camera without easing
};

}  // namespace skyline
