/*
 * OnEnable, FadeIn and FadeOut choose a target opacity and Update moves the current one towards
 * it, so a fade reversed midway carries on from the opacity it had reached.
 */
#include "platform/ui/PanelFade.h"

#include "platform/core/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void PanelFade::Describe(TypeBuilder<PanelFade>& t) {
    t.Field(
        "duration", &PanelFade::m_duration, [](float d) { return d >= 0.0f && d <= 10.0f; },
        "seconds in 0..10");
    t.Field("fadeInOnEnable", &PanelFade::m_fadeInOnEnable);
    t.Operation("FadeIn", &PanelFade::FadeIn);
    t.Operation("FadeOut", &PanelFade::FadeOut);
}

void PanelFade::OnEnable() {
    m_target = 1.0f;
    // Starting at 0 leaves Update a distance to cover; with no duration the panel is opaque at
    // once.
    m_alpha = m_fadeInOnEnable && m_duration > 0.0f ? 0.0f : 1.0f;
}

void PanelFade::FadeIn() {
    if (!GetGameObject().ActiveSelf()) {
        GetGameObject().SetActive(true);  // OnEnable starts the fade
        return;
    }
    m_target = 1.0f;
}

void PanelFade::FadeOut() {
    if (!GetGameObject().ActiveInHierarchy())
        return;
    m_target = 0.0f;
    if (m_duration <= 0.0f) {
        m_alpha = 0.0f;
        GetGameObject().SetActive(false);
    }
}

void PanelFade::Update() {
    if (m_alpha == m_target)
        return;
    // The share of a whole fade that this frame covers: 0.022 s of a 0.22 s fade moves the opacity
    // by 0.1.
    const float step = m_duration > 0.0f ? GetWorld().GetTime().unscaledDeltaTime / m_duration : 1.0f;
    m_alpha = Mathf::MoveTowards(m_alpha, m_target, step);
    // The exact comparison relies on MoveTowards stopping on the target instead of passing it.
    if (m_alpha == 0.0f && m_target == 0.0f)
        GetGameObject().SetActive(false);
}

}  // namespace sky
