/*
 * Runs the intro flight as a schedule of delayed calls laid out once in OnEnable. The first point
 * is followed immediately, SwitchDummy advances through the rest by index, and EndIt closes the
 * flight and hands over to the objectives and the game manager. The flags m_flying and m_ended
 * keep the schedule from being laid out twice and the ending from running twice.
 */
#include "cameras/LevelIntro.h"

#include "cameras/SmoothFollow.h"
#include "flow/GameManager.h"
#include "missions/ObjectiveHandler.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void LevelIntro::Describe(sky::TypeBuilder<LevelIntro>& t) {
    t.Field("Cam", &LevelIntro::Cam);
    t.Field("CamScript", &LevelIntro::CamScript);
    t.Field("ToEnable", &LevelIntro::ToEnable);
    t.Field("CamDummies", &LevelIntro::CamDummies);
    t.Field("DontRotate", &LevelIntro::DontRotate);
    t.Field("delay", &LevelIntro::delay, [](float d) { return d >= 0.0f; }, "a delay of 0 s or more");
    t.Field("index", &LevelIntro::index);
    t.Field("Cdelay", &LevelIntro::Cdelay);
    t.Operation("SwitchDummy", &LevelIntro::SwitchDummy);
    t.Operation("EndIt", &LevelIntro::EndIt);
}

bool LevelIntro::AnyInFlight(const sky::World& world) {
    std::vector<LevelIntro*> intros;
    world.FindObjectsOfType(intros);
    for (const LevelIntro* intro : intros) {
        if (intro->IsFlying())
            return true;
    }
    return false;
}

void LevelIntro::OnEnable() {
    // Switching the object off and on during the flight must not restart it or queue a second set
    // of calls.
    if (m_flying || m_ended)
        return;
    m_flying = true;
    index = 0;
    Cdelay = 0.0f;
    // Stays null without a camera or a SmoothFollow on it; FollowPoint then skips the target.
    CamScript = Cam ? Cam->GetGameObject().GetComponent<SmoothFollow>() : nullptr;
    if (CamDummies.empty()) {
        // Ended with the delayed calls of this frame rather than here: an intro switched on while its scene
        // loads may come before the referees it reports to.
        Invoke("EndIt", 0.0f);
        return;
    }
    FollowPoint(CamDummies.front());
    SetIntroObjectsActive(true);
    index = 1;
    if (CamDummies.size() > 1) {
        // Cdelay is the time at which each point's stay is over. With delays of 2 and 3 s,
        // SwitchDummy is due at 2 s and 5 s: the first call moves to point 1, the second finds
        // index 2 past the end and does nothing. A delay field below 5 becomes 6, so EndIt comes
        // after the last stay. A single point skips this, and the delay field alone sets the
        // length.
        for (const CamDummyDelay& point : CamDummies) {
            Cdelay += point.delay;
            Invoke("SwitchDummy", Cdelay);
        }
        if (delay < Cdelay)
            delay = Cdelay + 1.0f;
    }
    Invoke("EndIt", delay);
}

void LevelIntro::SwitchDummy() {
    if (index >= static_cast<int>(CamDummies.size()))
        return;
    const CamDummyDelay& point = CamDummies[static_cast<size_t>(index)];
    FollowPoint(point);
    if (point.CamDummy)
        point.CamDummy->GetGameObject().SetActive(true);
    index += 1;
}

void LevelIntro::FollowPoint(const CamDummyDelay& point) {
    if (CamScript)
        CamScript->target = point.CamDummy;
    // Set once per switch, not per frame.
    if (DontRotate && Cam && point.CamDummy)
        Cam->GetTransform().SetRotation(point.CamDummy->Rotation());
}

void LevelIntro::SetIntroObjectsActive(bool active) {
    for (const sky::Ref<sky::GameObject>& object : ToEnable) {
        if (object)
            object->SetActive(active);
    }
    // Hiding covers all points, whether reached or not. The address comparison picks the first
    // entry itself, even if another entry refers to the same object.
    for (const CamDummyDelay& point : CamDummies) {
        // Later points are shown as the camera reaches them.
        if (point.CamDummy && (!active || &point == &CamDummies.front()))
            point.CamDummy->GetGameObject().SetActive(active);
    }
    if (Cam)
        Cam->GetGameObject().SetActive(active);
}

void LevelIntro::EndIt() {
    if (m_ended)
        return;
    m_ended = true;
    // When EndIt is called early, switches still pending would show points again after they are
    // hidden.
    CancelInvoke();
    SetIntroObjectsActive(false);
    // Cleared before the managers are called, so AnyInFlight no longer counts this intro if they
    // ask.
    m_flying = false;
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.Get())
        objectives->InitObjeiveMech();
    else
        sky::Log::Warning(sky::Concat("LevelIntro on '", GetGameObject().Path(), "': no ObjectiveHandler to arm"));
    if (GameManager* manager = GameManager::instance.Get())
        manager->StartPlay();
    else
        sky::Log::Warning(sky::Concat("LevelIntro on '", GetGameObject().Path(), "': no GameManager to start play"));
    GetWorld().Destroy(*this);
}

}  // namespace skyline
