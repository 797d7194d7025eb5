#pragma once
// A viewport that shows part of a taller content widget (its first child) and scrolls it vertically: by the
// mouse wheel over it, by dragging it (mouse or finger), and by keyboard / game-pad focus moving to a button
// outside the visible part. What lies outside the viewport is clipped and takes no pointers.

#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

class ScrollView : public Behaviour {
    SKY_COMPONENT(ScrollView, Behaviour)

public:
    static void Describe(TypeBuilder<ScrollView>& t);

    /// How far the content is scrolled up, in canvas units (0 = its top at the viewport's top).
    float Scroll() const { return m_scroll; }
    /// Sets the scroll, kept within the content's overhang as of the last layout.
    void SetScroll(float scroll);
    /// Scrolls by wheel steps (positive = towards the top, as a wheel turned away from the player).
    void ScrollByWheel(float steps) { SetScroll(m_scroll - steps * m_wheelStep); }
    /// Content height beyond the viewport, in canvas units (layout keeps it current).
    float MaxScroll() const { return m_maxScroll; }
    void SetMaxScroll(float maxScroll);

private:
    float m_wheelStep = 60.0f;  ///< canvas units per wheel step
    float m_scroll = 0.0f;
    float m_maxScroll = 0.0f;
};

}  // namespace sky
