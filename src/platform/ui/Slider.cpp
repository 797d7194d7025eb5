/*
 * Keeps the value in 0..1 through SetValue; the content field has no range check, so Awake passes
 * the loaded value through it too.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Mathf.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Field("value", &Slider::m_value);
    t.Field("interactable", &Slider::m_interactable);
    t.Field("handle", &Slider::m_handle);
    t.Operation("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float value) {
    m_value = Mathf::Clamp01(value);
}

}  // namespace sky
