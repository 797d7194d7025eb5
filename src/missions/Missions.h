#pragma once
// The typed message display: writes a message into a text widget one character at a time (the mission tour
// uses it for its shots). Starting a message stops the one still typing, and each typer keeps its own copy
// of its text, so a shorter message started over a longer one never reads past its end.

#include <string>

#include "platform/scene/Component.h"

namespace sky {
class AudioClip;
class AudioSource;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class Missions : public sky::Behaviour {
    SKY_COMPONENT(Missions, sky::Behaviour)

public:
    /// Content fields under the names below; operations "StartMissionMessage" (the second message) and
    /// "DeActiveUIlable".
    static void Describe(sky::TypeBuilder<Missions>& t);

    /// Types `str` at one character per `showtime` seconds of game time, from an empty text.
    void StartMissionMessage(float showtime, std::string str);
    /// Types the second message (mission2) at one character per 0.1 s, after what the text already shows.
    void StartMissionMessage();
    /// One step of the first typer: the next character of its message, or the end of typing.
    void missionOne(const std::string& st);
    /// One step of the second typer.
    void missionTwo(const std::string& st);
    /// Reached by a delayed call five seconds after the second message is complete; the text stays.
    void DeActiveUIlable() {}

    std::shared_ptr<const sky::AudioClip> clip;  ///< kept for scenes that set it; unused
    std::string mission1;                        ///< the message being typed by the first typer
    std::string mission2 = "Criminal is Breaking Out his Gang Members";
    int l = 0;                                   ///< characters typed so far
    sky::Ref<sky::Text> missionTextMesh;         ///< where the message is shown
    sky::Ref<sky::AudioSource> audioSource;      ///< kept for scenes that set it; unused
    bool isMissionTyping = false;                ///< true once the message is complete: ends the typer

private:
    sky::Coroutine MissionCorutine(float t, std::string str);
    sky::Coroutine MissionCorutine2(std::string str);
    /// Seconds from now to typing step `step` of a typer that began at `begin`.
    float UntilStep(double begin, int step, float interval) const;
    /// Shows the text object; `clear` empties it first.
    void PrepareText(bool clear);
    void TypeNextCharacter(const std::string& message);
};

}  // namespace skyline
