#pragma once
// A widget's placement inside its parent widget (or its canvas): anchors, pivot, size and offset in canvas
// units (see RectLayout for their meaning). An object without one fills its parent.

#include "platform/scene/Component.h"
#include "platform/ui/RectLayout.h"

namespace sky {

template <typename T>
class TypeBuilder;

class RectTransform : public Component {
    SKY_COMPONENT(RectTransform, Component)

public:
    static void Describe(TypeBuilder<RectTransform>& t);

    RectLayout Layout() const { return {m_anchorMin, m_anchorMax, m_pivot, m_size, m_offset}; }
    void SetLayout(const RectLayout& layout);
    /// The rectangle on screen in pixels, as of the UI system's last layout (zero before the first).
    const ScreenRect& ScreenRectangle() const { return m_screenRect; }
    void SetScreenRectangle(const ScreenRect& rect) { m_screenRect = rect; }

private:
    Point2 m_anchorMin{0.5f, 0.5f};
    Point2 m_anchorMax{0.5f, 0.5f};
    Point2 m_pivot{0.5f, 0.5f};
    Point2 m_size{100.0f, 100.0f};
    Point2 m_offset;
    ScreenRect m_screenRect;
};

}  // namespace sky
