/*
 * Types messages into a text widget from coroutines that share the character index l and the flag
 * isMissionTyping. Each StartMissionMessage stops the running typer, prepares the widget, clears
 * the flag and starts a new coroutine. That coroutine calls missionOne or missionTwo once per step
 * until the step after the last character raises the flag.
 */
#include "missions/Missions.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace skyline {

namespace {
constexpr float kSecondMessageInterval = 0.1f;  ///< seconds per character of the second message
constexpr float kSecondMessageLinger = 5.0f;    ///< seconds from its end to "DeActiveUIlable"
}  // namespace

void Missions::Describe(sky::TypeBuilder<Missions>& t) {
    t.Field("clip", &Missions::clip);
    t.Field("mission1", &Missions::mission1);
    t.Field("mission2", &Missions::mission2);
    t.Field("l", &Missions::l);
    t.Field("missionTextMesh", &Missions::missionTextMesh);
    t.Field("audioSource", &Missions::audioSource);
    t.Field("isMissionTyping", &Missions::isMissionTyping);
    t.Operation("StartMissionMessage", static_cast<void (Missions::*)()>(&Missions::StartMissionMessage));
    t.Operation("DeActiveUIlable", &Missions::DeActiveUIlable);
}

void Missions::StartMissionMessage(float showtime, std::string str) {
    StopAllCoroutines();
    l = 0;
    mission1 = str;
    PrepareText(true);
    // Must be cleared before the coroutine starts: a flag left true by a finished message would
    // end the new typer's loop before its first step.
    isMissionTyping = false;
    StartCoroutine(MissionCorutine(showtime, std::move(str)));
}

void Missions::StartMissionMessage() {
    StopAllCoroutines();
    PrepareText(false);
    isMissionTyping = false;
    StartCoroutine(MissionCorutine2(mission2));
}

// Completion takes one step more than the text has characters: a 3 character message ends on step
// 4, and an empty one on step 1.
sky::Coroutine Missions::MissionCorutine(float t, std::string str) {
    const double begin = GetWorld().GetTime().time;
    for (int step = 1; !isMissionTyping; ++step) {
        co_await sky::WaitForSeconds{UntilStep(begin, step, t)};
        missionOne(str);
    }
}

sky::Coroutine Missions::MissionCorutine2(std::string str) {
    const double begin = GetWorld().GetTime().time;
    for (int step = 1; !isMissionTyping; ++step) {
        co_await sky::WaitForSeconds{UntilStep(begin, step, kSecondMessageInterval)};
        missionTwo(str);
    }
}

// For a typer begun at 20.0 with interval 0.1, step 3 is due at 20.3; asked at 20.25, this gives
// 0.05. After a long frame the result can be zero or negative, which means the step is already
// due.
float Missions::UntilStep(double begin, int step, float interval) const {
    // Measured from the start, so the frame on which each step happens to run adds no drift.
    return static_cast<float>(begin + step * static_cast<double>(interval) - GetWorld().GetTime().time);
}

void Missions::missionOne(const std::string& st) {
    if (l < static_cast<int>(st.size()))
        TypeNextCharacter(st);
    else
        isMissionTyping = true;
}

void Missions::missionTwo(const std::string& st) {
    if (l < static_cast<int>(st.size())) {
        TypeNextCharacter(st);
    } else {
        isMissionTyping = true;
        Invoke("DeActiveUIlable", kSecondMessageLinger);
    }
}

void Missions::TypeNextCharacter(const std::string& message) {
    if (missionTextMesh)
        missionTextMesh->SetText(missionTextMesh->GetText() + message[static_cast<size_t>(l)]);
    // Advances even when there is no text widget, so the typer still reaches its end.
    l += 1;
}

void Missions::PrepareText(bool clear) {
    if (!missionTextMesh)
        return;
    missionTextMesh->GetGameObject().SetActive(true);
    if (clear)
        missionTextMesh->SetText("");
}

}  // namespace skyline
