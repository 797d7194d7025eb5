#pragma once
// The on-screen controls by name: axes in −1..1 and buttons (held, went down, went up), fed by the live
// on-screen widgets, by the keys bound to them in the settings, and by scripts. Values and edges are computed
// once per frame (InputSystem::BeginFrame) and stay fixed for the frame, its fixed steps included.
//
//   auto& controls = world.System<InputSystem>().OnScreen();
//   static const InputId kJump = InputId::Of("Jump");   // hash once
//   if (controls.GetButtonDown(kJump)) ...

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/input/EdgeTracker.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputId.h"
#include "platform/scene/Object.h"

namespace sky {

class OnScreenControl;

class OnScreenControls {
public:
    explicit OnScreenControls(const InputBindings& bindings);

    // Queries (unknown names read 0 / false: the widget may simply not be in this scene).
    float GetAxis(InputId id) const;
    float GetAxis(std::string_view name) const { return GetAxis(InputId::Of(name)); }
    bool GetButton(InputId id) const;
    bool GetButton(std::string_view name) const { return GetButton(InputId::Of(name)); }
    bool GetButtonDown(InputId id) const;
    bool GetButtonDown(std::string_view name) const { return GetButtonDown(InputId::Of(name)); }
    bool GetButtonUp(InputId id) const;
    bool GetButtonUp(std::string_view name) const { return GetButtonUp(InputId::Of(name)); }
    /// Whether this control has a widget in the scene and anything has queried it (what the F1 list shows).
    bool WasRead(InputId id) const;

    // Widgets.
    /// The slot of an axis or button name, created on first use (called when a widget is enabled).
    size_t AxisSlot(InputId id);
    size_t ButtonSlot(InputId id);
    void Register(OnScreenControl& widget);
    void Unregister(OnScreenControl& widget);
    /// A live widget's value for this frame; several widgets of one name: the largest deflection wins.
    void ContributeAxis(size_t slot, float value);
    void ContributeButton(size_t slot, bool held);

    // Scripts and tests: a scripted value wins over widgets and keys until cleared.
    void SetScriptedAxis(InputId id, std::optional<float> value);
    void SetScriptedButton(InputId id, bool held);

    /// Starts a frame: collects the live widgets, adds the bound keys (`keyAxes` / `keyButtons` are the
    /// values of the "onScreen" bindings in their order) and computes the button edges.
    void Latch(const std::vector<float>& keyAxes, const std::vector<uint8_t>& keyButtons);

private:
    struct Axis {
        float value = 0.0f;
        float widget = 0.0f;
        bool live = false;
        std::optional<float> scripted;
        mutable bool read = false;  ///< queried at least once
    };
    struct Button {
        bool widget = false;
        bool live = false;
        bool scripted = false;
        mutable bool read = false;
    };
    const Axis* FindAxis(InputId id) const;
    const Button* FindButton(InputId id, size_t& slot) const;

    std::vector<Axis> m_axes;
    std::vector<Button> m_buttons;
    EdgeTracker m_edges;
    std::unordered_map<uint64_t, size_t> m_axisSlots;
    std::unordered_map<uint64_t, size_t> m_buttonSlots;
    std::vector<size_t> m_keyAxisSlots;    ///< slot of each "onScreen" axis binding
    std::vector<size_t> m_keyButtonSlots;  ///< slot of each "onScreen" button binding
    std::vector<Ref<OnScreenControl>> m_widgets;
};

}  // namespace sky
