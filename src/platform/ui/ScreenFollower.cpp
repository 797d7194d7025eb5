/*
 * Projects a world point through a camera once per LateUpdate and writes the result into the
 * widget's layout, or hides the widget's object. Start has to run first: it caches the render
 * system, the canvas and the physics world that the later steps use.
 */
#include "platform/ui/ScreenFollower.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void ScreenFollower::Describe(TypeBuilder<ScreenFollower>& t) {
    t.Field("target", &ScreenFollower::target);
    t.Field("worldOffset", &ScreenFollower::worldOffset);
    t.Field("widget", &ScreenFollower::widget);
    t.Field("camera", &ScreenFollower::camera);
    t.Field("occluders", &ScreenFollower::occluders);
}

void ScreenFollower::Start() {
    m_render = &GetWorld().System<RenderSystem>();
    // Looked up only here, so `occluders` must be set before Start for sight checks to run.
    if (occluders != LayerMask::None())
        m_physics = GetWorld().FindSystem<PhysicsWorld>();
    if (RectTransform* rect = widget.Get())
        m_canvas = rect->GetGameObject().GetComponentInParent<Canvas>();
}

void ScreenFollower::LateUpdate() {
    Follow(static_cast<float>(m_render->ScreenWidth()), static_cast<float>(m_render->ScreenHeight()));
}

void ScreenFollower::Follow(float width, float height) {
    RectTransform* rect = widget.Get();
    if (!rect)
        return;
    GameObject& shown = rect->GetGameObject();
    const GameObject* followed = target.Get();
    // Unset: whichever camera is drawn on top this frame (an intro flight's over the hero's).
    const Camera* view = camera ? camera.Get() : GetWorld().System<RenderSystem>().TopCamera();
    const Canvas* canvas = m_canvas.Get();
    // Without a canvas there is no scale to convert with, and an empty screen has no position to
    // give.
    if (!followed || !view || !canvas || width <= 0.0f || height <= 0.0f) {
        shown.SetActive(false);
        return;
    }
    const Vector3 followedPoint = followed->GetTransform().Position() + worldOffset;
    const Vector3 point = view->WorldToScreenPoint(followedPoint, width, height);
    // The depth test comes first, so no ray is cast and the sight counter stands still while the
    // point is behind the camera.
    const bool visible =
        point.z > view->NearClipPlane() && !Occluded(view->GetTransform().Position(), followedPoint);
    if (shown.ActiveSelf() != visible)
        shown.SetActive(visible);
    if (!visible)
        return;
    // Canvas units from the canvas's top-left corner (screen pixels run up from the bottom).
    const float scale = canvas->ScaleFor({width, height});
    RectLayout layout = rect->Layout();
    // With both anchors at the top-left corner the anchor span is zero, so the offset alone places
    // the pivot. On a screen 1080 pixels high at scale 2, the point (600, 900) becomes the offset
    // (300, 90).
    layout.anchorMin = layout.anchorMax = {0.0f, 0.0f};
    layout.offset = {point.x / scale, (height - point.y) / scale};
    rect->SetLayout(layout);
}

bool ScreenFollower::Occluded(const Vector3& eye, const Vector3& point) {
    if (!m_physics)
        return false;
    if (m_framesToSightCheck > 0) {
        --m_framesToSightCheck;
        return m_occluded;
    }
    // The casting call counts as one of the period: with 6, the next five calls reuse the answer
    // and the sixth casts again.
    m_framesToSightCheck = kSightCheckPeriod - 1;
    const Vector3 toPoint = point - eye;
    const float distance = toPoint.Magnitude();
    // A point exactly at the eye gives a ray no direction, so it counts as unobstructed.
    m_occluded = distance > 0.0f &&
                 m_physics->Raycast(eye, toPoint, distance, occluders, QueryTriggers::Ignore);
    return m_occluded;
}

}  // namespace sky
