#pragma once
// Keeps a widget over a point of the world: after every frame's moves (cameras included, when the follower
// comes after the camera in the scene) the widget's pivot is placed where the target's position plus
// `worldOffset` appears through the camera; a health bar over a creature's head, a marker over a door.
// While that point is behind the camera (or the target is gone) the widget's object is hidden, and so it is
// while something on `occluders` (walls, the ground) stands between the camera and the point: a bar does not
// show through a building. That sight line is a single ray, cast every few frames rather than every frame,
// so a bar may linger for a tenth of a second after its creature goes behind a corner.
//
// The follower sits on the canvas object (or any object that stays active) and moves `widget`, a widget
// directly under a canvas. Content fields: "target" (an object, required), "worldOffset" (metres,
// [0, 2, 0]), "widget" (a RectTransform, required), "camera" (optional: unset, the camera drawn on top in each
// frame, so the widget stays with what the player sees when another camera takes over the view), "occluders"
// (layers that hide the point, none by default: the widget then shows through everything).

#include "platform/core/Vector3.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Component.h"

namespace sky {

class Camera;
class Canvas;
class GameObject;
class PhysicsWorld;
class RectTransform;
class RenderSystem;
template <typename T>
class TypeBuilder;

class ScreenFollower : public Behaviour {
    SKY_COMPONENT(ScreenFollower, Behaviour)

public:
    static void Describe(TypeBuilder<ScreenFollower>& t);

    void Start() override;
    void LateUpdate() override;

    /// Places the widget for a screen of `width` × `height` pixels (LateUpdate uses the current screen).
    void Follow(float width, float height);

    Ref<GameObject> target;            ///< whose position is followed
    Vector3 worldOffset{0, 2, 0};      ///< above the target's origin, world metres
    Ref<RectTransform> widget;         ///< the widget moved
    Ref<Camera> camera;                ///< the view; the camera drawn on top when unset
    LayerMask occluders;               ///< what hides the point from the camera

    /// Frames between two sight-line rays.
    static constexpr int kSightCheckPeriod = 6;

private:
    /// Whether something on `occluders` lies between the camera and the point, re-cast every
    /// kSightCheckPeriod frames and remembered in between.
    bool Occluded(const Vector3& eye, const Vector3& point);

    Ref<Canvas> m_canvas;
    RenderSystem* m_render = nullptr;          ///< the world's, for the screen size and the top camera
    const PhysicsWorld* m_physics = nullptr;   ///< the world's, when it has one and occluders are set
    int m_framesToSightCheck = 0;
    bool m_occluded = false;
};

}  // namespace sky
