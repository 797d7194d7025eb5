/*
 * Holds the scroll position within the content's overhang, whichever of the two changes.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/scene/TypeBuilder.h"

namespace sky {

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
    t.Field(
        "wheelStep", &ScrollView::m_wheelStep, [](float s) { return s > 0.0f; }, "a positive distance");
    t.Field("scroll", &ScrollView::m_scroll);
    t.Operation("SetScroll", &ScrollView::SetScroll);
}

// The limit is 0 until SetMaxScroll raises it, so an earlier call gives 0.
void ScrollView::SetScroll(float scroll) {
    m_scroll = std::clamp(scroll, 0.0f, m_maxScroll);
}

// Content shorter than the viewport can give a negative overhang; raising it to 0 keeps the
// clamp's bounds in order.
void ScrollView::SetMaxScroll(float maxScroll) {
    m_maxScroll = std::max(0.0f, maxScroll);
    m_scroll = std::clamp(m_scroll, 0.0f, m_maxScroll);
}

}  // namespace sky
