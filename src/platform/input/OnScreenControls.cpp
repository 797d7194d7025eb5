/*
 * Merges widgets, bound keys and scripted values into one value per named control. Names map by
 * hash to slots, which are indices into the axis and button vectors; slots are never removed, so
 * widgets and key bindings can keep them. Latch does the merging in a fixed order, and queries
 * read its result, so a value scripted after Latch shows only from the next one.
 */
#include "platform/input/OnScreenControls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/OnScreenControl.h"

namespace sky {

namespace {

// Compares magnitudes but keeps the sign: -0.8 against 0.5 gives -0.8. On a tie the first argument
// stays.
float LargerDeflection(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

OnScreenControls::OnScreenControls(const InputBindings& bindings) {
    // Slots are stored in binding order, because Latch pairs entry i with keyAxes[i] and
    // keyButtons[i].
    for (const auto& axis : bindings.onScreenAxes)
        m_keyAxisSlots.push_back(AxisSlot(axis.id));
    for (const auto& button : bindings.onScreenButtons)
        m_keyButtonSlots.push_back(ButtonSlot(button.id));
    m_widgets.reserve(32);
}

size_t OnScreenControls::AxisSlot(InputId id) {
    // The current size is the index the new element will get; for a known id emplace changes
    // nothing and returns the existing slot.
    const auto [it, added] = m_axisSlots.emplace(id.hash, m_axes.size());
    if (added)
        m_axes.emplace_back();
    return it->second;
}

size_t OnScreenControls::ButtonSlot(InputId id) {
    const auto [it, added] = m_buttonSlots.emplace(id.hash, m_buttons.size());
    if (added) {
        m_buttons.emplace_back();
        // The edge tracker is indexed by the same slots, so it has to grow along with m_buttons.
        m_edges.Resize(m_buttons.size());
    }
    return it->second;
}

void OnScreenControls::Register(OnScreenControl& widget) {
    widget.ResolveSlots(*this);
    if (std::find(m_widgets.begin(), m_widgets.end(), &widget) == m_widgets.end())
        m_widgets.emplace_back(widget);
}

void OnScreenControls::Unregister(OnScreenControl& widget) {
    // References that no longer resolve to a widget are dropped in the same pass.
    std::erase_if(m_widgets, [&](const Ref<OnScreenControl>& ref) { return ref.Get() == &widget || !ref; });
}

void OnScreenControls::ContributeAxis(size_t slot, float value) {
    Axis& axis = m_axes[slot];
    // The first contribution of a frame replaces the value left from the previous frame; later
    // ones compete with it.
    axis.widget = axis.live ? LargerDeflection(axis.widget, value) : value;
    axis.live = true;
}

void OnScreenControls::ContributeButton(size_t slot, bool held) {
    Button& button = m_buttons[slot];
    button.widget = (button.live && button.widget) || held;
    button.live = true;
}

void OnScreenControls::SetScriptedAxis(InputId id, std::optional<float> value) {
    m_axes[AxisSlot(id)].scripted = value;
}

void OnScreenControls::SetScriptedButton(InputId id, bool held) {
    m_buttons[ButtonSlot(id)].scripted = held;
}

void OnScreenControls::Latch(const std::vector<float>& keyAxes, const std::vector<uint8_t>& keyButtons) {
    // Clearing the live flags first makes controls without a live widget fall back to rest this
    // frame.
    for (Axis& axis : m_axes)
        axis.live = false;
    for (Button& button : m_buttons)
        button.live = false;
    for (const auto& ref : m_widgets) {
        OnScreenControl* widget = ref.Get();
        // Contribute must not register or unregister widgets, as that would change m_widgets
        // during this loop.
        if (widget && widget->IsLive())
            widget->Contribute(*this);
    }
    // Keys count only for names that a live widget shows.
    for (size_t i = 0; i < m_keyAxisSlots.size() && i < keyAxes.size(); ++i) {
        Axis& axis = m_axes[m_keyAxisSlots[i]];
        if (axis.live)
            axis.widget = LargerDeflection(axis.widget, keyAxes[i]);
    }
    for (size_t i = 0; i < m_keyButtonSlots.size() && i < keyButtons.size(); ++i) {
        Button& button = m_buttons[m_keyButtonSlots[i]];
        if (button.live)
            button.widget = button.widget || keyButtons[i] != 0;
    }
    // The optional tells a scripted 0 from no script, so scripting 0 holds the axis at rest
    // whatever widgets and keys say.
    for (Axis& axis : m_axes)
        axis.value = axis.scripted ? *axis.scripted : (axis.live ? axis.widget : 0.0f);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        // A scripted button is combined by or: false does not suppress a widget or key that holds
        // it.
        m_edges.SetRaw(i, button.scripted || (button.live && button.widget));
    }
    m_edges.Latch();
}

const OnScreenControls::Axis* OnScreenControls::FindAxis(InputId id) const {
    const auto it = m_axisSlots.find(id.hash);
    if (it == m_axisSlots.end())
        return nullptr;
    // Marks the control as queried, which WasRead reports; the flag is mutable because queries are
    // const.
    m_axes[it->second].read = true;
    return &m_axes[it->second];
}

const OnScreenControls::Button* OnScreenControls::FindButton(InputId id, size_t& slot) const {
    const auto it = m_buttonSlots.find(id.hash);
    if (it == m_buttonSlots.end())
        return nullptr;
    slot = it->second;
    m_buttons[slot].read = true;
    return &m_buttons[slot];
}

// Looks the id up directly instead of through FindAxis or FindButton, which would set the very
// flag being asked about.
bool OnScreenControls::WasRead(InputId id) const {
    if (const auto axis = m_axisSlots.find(id.hash); axis != m_axisSlots.end())
        return m_axes[axis->second].read;
    const auto button = m_buttonSlots.find(id.hash);
    return button != m_buttonSlots.end() && m_buttons[button->second].read;
}

float OnScreenControls::GetAxis(InputId id) const {
    const Axis* axis = FindAxis(id);
    return axis ? axis->value : 0.0f;
}

bool OnScreenControls::GetButton(InputId id) const {
    size_t slot = 0;
    return FindButton(id, slot) && m_edges.Held(slot);
}

bool OnScreenControls::GetButtonDown(InputId id) const {
    size_t slot = 0;
    return FindButton(id, slot) && m_edges.Down(slot);
}

bool OnScreenControls::GetButtonUp(InputId id) const {
    size_t slot = 0;
    return FindButton(id, slot) && m_edges.Up(slot);
}

}  // namespace sky
