#pragma once
// A horizontal slider with a value in 0..1: pressing or dragging along it sets the value from the pointer's
// position across its rectangle. A non-interactable slider ignores pointers. A slider without a handle
// (`handle` false) is drawn as a progress bar.

#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

class Slider : public Behaviour {
    SKY_COMPONENT(Slider, Behaviour)

public:
    static void Describe(TypeBuilder<Slider>& t);

    float Value() const { return m_value; }
    /// Clamped to 0..1.
    void SetValue(float value);
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool HasHandle() const { return m_handle; }

    void Awake() override { SetValue(m_value); }

private:
    float m_value = 0.0f;
    bool m_interactable = true;
    bool m_handle = true;
};

}  // namespace sky
