#pragma once
// Keeps a widget over a point of the world: after every frame's moves (cameras included, when the follower
// comes after the camera in the scene) the widget's pivot is placed where the target's position plus
// `worldOffset` appears through the camera; a health bar over a creature's head, a marker over a door.
// While that point is behind the camera (or the target is gone) the widget's object is hidden.
//
// The follower sits on the canvas object (or any object that stays active) and moves `widget`, a widget
// directly under a canvas. Content fields: "target" (an object, required), "worldOffset" (metres,
// [0, 2, 0]), "widget" (a RectTransform, required), "camera" (optional: unset, the camera drawn on top in each
// frame, so the widget stays with what the player sees when another camera takes over the view).

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace sky {

class Camera;
class Canvas;
class GameObject;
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

private:
    Ref<Canvas> m_canvas;
    RenderSystem* m_render = nullptr;  ///< the world's, for the screen size and the top camera
};

}  // namespace sky
