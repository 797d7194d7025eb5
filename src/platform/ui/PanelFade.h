#pragma once
// Fades a panel (its object and everything under it) in and out on the unscaled clock, so dialogs fade
// while the game is paused. With fadeInOnEnable the panel fades in each time it is shown; FadeOut fades it
// and then deactivates its object. While it fades out the panel takes no pointers and no focus.

#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

class PanelFade : public Behaviour {
    SKY_COMPONENT(PanelFade, Behaviour)

public:
    static void Describe(TypeBuilder<PanelFade>& t);

    /// Opacity multiplied into everything the panel draws, 0..1.
    float Alpha() const { return m_alpha; }
    /// Whether the panel is on its way out (it then ignores input).
    bool IsFadingOut() const { return m_target == 0.0f; }

    /// Shows the object (if hidden) and fades it up to full opacity.
    void FadeIn();
    /// Fades down, then deactivates the object. On an inactive object nothing happens.
    void FadeOut();

    void OnEnable() override;
    void Update() override;

private:
    float m_duration = 0.22f;  ///< seconds of unscaled time for a whole fade (0 = at once)
    bool m_fadeInOnEnable = true;
    float m_alpha = 1.0f;
    float m_target = 1.0f;
};

}  // namespace sky
