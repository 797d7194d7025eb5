#pragma once
// Base of the on-screen widgets (sticks, touch pad, buttons). A widget is shown by activating its object and
// hidden by deactivating it; hidden or non-interactable, it contributes nothing, so its axes read 0 and its
// buttons read released. Pointers reach it through the UI system's hit test (PointerRouter); its keys from
// the "onScreen" part of the input settings apply only while it is shown and interactable.

#include "platform/input/PointerEvent.h"
#include "platform/scene/Component.h"

namespace sky {

class OnScreenControls;
template <typename T>
class TypeBuilder;

class OnScreenControl : public Behaviour {
    SKY_COMPONENT(OnScreenControl, Behaviour)

public:
    static void Describe(TypeBuilder<OnScreenControl>& t);

    bool IsInteractable() const { return m_interactable; }
    /// Turning interaction off releases the widget at once.
    void SetInteractable(bool interactable);
    /// True while it is shown, enabled and interactable.
    bool IsLive() const { return IsActiveAndEnabled() && m_interactable; }

    /// Returns the widget to rest: stick knob centred, button up, pointer let go.
    virtual void Release() = 0;
    /// Writes this frame's values into the controls (called once per frame for live widgets).
    virtual void Contribute(OnScreenControls& controls) = 0;
    /// Looks up the control slots of its names (called when it registers, so names are hashed once).
    virtual void ResolveSlots(OnScreenControls& controls) = 0;

    // Pointer hooks; a pressed widget keeps its pointer until it lifts, wherever it goes.
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}

    void OnEnable() override;
    void OnDisable() override;

protected:
    bool m_interactable = true;
};

}  // namespace sky
