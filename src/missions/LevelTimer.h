#pragma once
// The clock of a timed objective: while its object is active (a rescue's checkpoint is, from the moment the
// rescue becomes the current objective until the hero reaches it), it counts the time allowed down in game
// time, so a pause or a dialog holds it, and shows what is left on the play interface. When it runs out the
// level is lost to the clock: the game manager opens the time-up dialog. Reaching the checkpoint switches the
// object off and the clock with it.

#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class LevelTimer : public sky::Behaviour {
    SKY_COMPONENT(LevelTimer, sky::Behaviour)

public:
    /// Content field "seconds": the time allowed (above 0).
    static void Describe(sky::TypeBuilder<LevelTimer>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Seconds left; 0 once the time has run out.
    float TimeLeft() const { return m_left; }

    float seconds = 90.0f;  ///< the time allowed

private:
    float m_left = 0.0f;
    bool m_ranOut = false;
};

}  // namespace skyline
