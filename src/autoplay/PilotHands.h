#pragma once
// The pilot's hands: the few controls a player uses, held or let go through the input layer's one entry point
// for scripted input (InputSystem::Inject). Only changes are injected, so a control held for a minute costs one
// event; each takes effect at the start of the next frame, as a player's would.

#include <string>
#include <vector>

#include "platform/input/InputId.h"
#include "platform/input/Point2.h"

namespace sky {
class InputSystem;
}  // namespace sky

namespace skyline {

class PilotHands {
public:
    /// A stick axis or a button, plain or on-screen, by name.
    struct Control {
        std::string name;
        bool onScreen = false;
    };

    explicit PilotHands(sky::InputSystem& input);

    /// Sets an axis (0 hands it back to the devices).
    void SetAxis(const Control& axis, float value);
    /// Holds a button down or lets it go.
    void Hold(const Control& button, bool held);
    /// Taps a button: down this frame, up the next (again only once it is up).
    void Tap(const Control& button);
    /// Clicks the pointer at a screen position: down now, lifted on the next call of BeginFrame.
    void Click(sky::Point2 at);
    /// Lets go of everything held and centres every axis.
    void ReleaseAll();
    /// Call once per frame before deciding: finishes the taps and the click of the last frame.
    void BeginFrame();
    /// Whether a click is still under way (its lift not yet sent).
    bool Clicking() const { return m_clickPending; }

private:
    struct Held {
        Control control;
        bool axis = false;
        float value = 0.0f;
    };
    Held& Slot(const Control& control, bool axis);
    void Send(const Held& held);

    sky::InputSystem& m_input;
    std::vector<Held> m_held;
    std::vector<Control> m_tapped;  ///< pressed this frame, let go on the next
    bool m_clickPending = false;
    sky::Point2 m_clickAt;
};

}  // namespace skyline
