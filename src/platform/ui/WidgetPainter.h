#pragma once
// Draws one laid-out widget object into a Dear ImGui draw list: its image (or the face of a button without
// one), slider, on-screen stick, touch pad or button, then its text. The look is the game's: rounded,
// semi-transparent shapes that read on a busy city background, sized from the canvas scale.

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/input/ScreenRect.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

struct ImDrawCmd;
struct ImDrawList;

namespace sky {

class Button;
class Image;
class Minimap;
class OnScreenButton;
class OnScreenStick;
class OnScreenTouchPad;
class Slider;
class UiFonts;
class UiTextures;

class WidgetPainter {
public:
    WidgetPainter(const UiFonts& fonts, UiTextures& textures);

    /// Draws `entry` at its opacity inside its clip; `hovered` is the widget object under the mouse (for the
    /// button's hover state), or null; `showFocus` draws the navigation focus ring.
    void Paint(ImDrawList& list, const UiSystem::Entry& entry, const GameObject* hovered, bool showFocus);

    /// A colour as ImGui packs it (components clamped to 0..1), alpha multiplied by `fade`.
    static uint32_t Pack(const Color& color, float fade = 1.0f);

private:
    /// `color` packed with the current widget's opacity (and `fade`) applied.
    uint32_t Col(const Color& color, float fade = 1.0f) const;
    void PaintThemedButton(ImDrawList& list, const Button& button, const ScreenRect& rect, bool hovered,
                           float scale);
    void PaintFocusRing(ImDrawList& list, const ScreenRect& rect, float scale);
    void PaintImage(ImDrawList& list, const Image& image, const ScreenRect& rect, const Color& tint,
                    float scale);
    /// The draw callback before an opaque picture: no blending, and its filter (exact: nearest texels).
    static void DrawOpaque(const ImDrawList* list, const ImDrawCmd* command);
    void PaintFan(ImDrawList& list, const ScreenRect& rect, float amount, uint32_t texture, uint32_t colour);
    void PaintSlider(ImDrawList& list, const Slider& slider, const ScreenRect& rect, float scale);
    void PaintStick(ImDrawList& list, const OnScreenStick& stick, const ScreenRect& rect, bool face,
                    float scale);
    void PaintTouchPad(ImDrawList& list, const OnScreenTouchPad& pad, const ScreenRect& rect, float scale);
    void PaintRoundButton(ImDrawList& list, const OnScreenButton& button, const ScreenRect& rect,
                          float scale);
    void PaintMinimap(ImDrawList& list, const Minimap& map, const ScreenRect& rect, float scale);
    void PaintText(ImDrawList& list, const Text& text, const ScreenRect& rect, float scale);

    const UiFonts& m_fonts;
    UiTextures& m_textures;
    TextLayout m_layout;
    float m_alpha = 1.0f;  ///< opacity of the widget being drawn
};

}  // namespace sky
