#pragma once
// The root of a tree of UI widgets drawn over the game view. Widgets are laid out in canvas units of the
// reference resolution and scaled to the screen; canvases are drawn by sort order (higher on top), and the
// canvas on top takes a pointer first. Disabling the canvas (or deactivating its object) hides its widgets.
// With `navigation` on, the arrow keys, Tab, the pad's d-pad, Return / pad south and Escape / pad east move
// a focus between its buttons and click them (the topmost such canvas has the focus). With `scalableText`
// on, its texts follow the player's text size (UiSystem::SetTextScale): briefings, messages, dialogs.

#include "platform/input/Point2.h"
#include "platform/input/ScreenRect.h"
#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

class Canvas : public Behaviour {
    SKY_COMPONENT(Canvas, Behaviour)

public:
    static void Describe(TypeBuilder<Canvas>& t);

    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    /// Pixels per canvas unit on a screen of `screen` pixels: width and height ratios blended by
    /// matchWidthOrHeight (0 = width only, 1 = height only), geometrically.
    float ScaleFor(Point2 screen) const;
    /// Whether keyboard and game-pad navigation serves this canvas's buttons.
    bool Navigable() const { return m_navigation; }
    void SetNavigable(bool navigable) { m_navigation = navigable; }
    /// Whether the player's text size applies to this canvas's texts.
    bool ScalesText() const { return m_scalableText; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortOrder = 0;
    Point2 m_referenceResolution{1280.0f, 720.0f};  ///< canvas units of the design (> 0)
    float m_matchWidthOrHeight = 0.5f;              ///< 0..1
    bool m_navigation = false;
    bool m_scalableText = false;
};

}  // namespace sky
