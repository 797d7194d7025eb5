#pragma once
// A virtual button: held while a pointer that pressed it stays down (wherever it moves), or while one of
// the keys bound to its name is held. Several fingers may hold it; it is released when the last one lifts.

#include <string>

#include "platform/input/OnScreenControl.h"

namespace sky {

class OnScreenButton : public OnScreenControl {
    SKY_COMPONENT(OnScreenButton, OnScreenControl)

public:
    static void Describe(TypeBuilder<OnScreenButton>& t);

    const std::string& ButtonName() const { return m_buttonName; }
    /// Renames the control it feeds (content normally sets the name).
    void SetButtonName(std::string name);
    /// True while a pointer holds it down.
    bool IsPressed() const { return m_pointers != 0; }

    void Release() override;
    void Contribute(OnScreenControls& controls) override;
    void ResolveSlots(OnScreenControls& controls) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    std::string m_buttonName = "Jump";
    uint32_t m_pointers = 0;  ///< bit per pointer id holding it
    bool m_tapped = false;    ///< pressed since the last contribution (a tap within one frame still counts)
    size_t m_slot = 0;
};

}  // namespace sky
