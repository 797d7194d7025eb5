/*
 * Stores a RectLayout as separate members so that each can be a content field; Layout() packs them
 * together again for the placement code.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiCodecs.h"

namespace sky {

namespace {

bool IsFraction(const Point2& p) {
    return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
}

}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    // The layout's members are the content fields ("anchorMin": [0, 1], "size": [120, 120], ...).
    t.Field("anchorMin", &RectTransform::m_anchorMin, IsFraction, "fractions [x, y] in 0..1");
    t.Field("anchorMax", &RectTransform::m_anchorMax, IsFraction, "fractions [x, y] in 0..1");
    t.Field("pivot", &RectTransform::m_pivot, IsFraction, "fractions [x, y] in 0..1");
    // Has no range check, since a negative size is meaningful: between stretched anchors it insets
    // the widget.
    t.Field("size", &RectTransform::m_size);
    t.Field("offset", &RectTransform::m_offset);
}

// Leaves the screen rectangle as it was until SetScreenRectangle is called again.
void RectTransform::SetLayout(const RectLayout& layout) {
    m_anchorMin = layout.anchorMin;
    m_anchorMax = layout.anchorMax;
    m_pivot = layout.pivot;
    m_size = layout.size;
    m_offset = layout.offset;
}

}  // namespace sky
