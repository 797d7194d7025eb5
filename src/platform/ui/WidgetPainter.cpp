/*
 * Turns laid-out UI entries, one at a time, into Dear ImGui draw-list commands. Paint is the way
 * in: it skips what cannot be seen, sets the clip, stores the entry's opacity in m_alpha and then
 * draws the object's enabled components from back to front, ending with the text. Col multiplies
 * m_alpha into a colour, so a painter that uses it gives the right opacity only after Paint has
 * set that field. Coordinates are screen pixels, and lengths from the theme are canvas units that
 * must be multiplied by the scale.
 */
#include "platform/ui/WidgetPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/input/OnScreenTouchPad.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillShape.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiTextures.h"
#include "platform/ui/UiTheme.h"

namespace sky {

namespace {

// The look, in canvas units (times the canvas scale) and colours.
constexpr float kCornerRadius = UiTheme::kCornerRadius;
constexpr float kRingWidth = 2.5f;
constexpr float kKnobFraction = 0.42f;                   ///< knob radius over base radius
constexpr float kDimmed = 0.4f;                          ///< alpha of controls that take no input
constexpr Color kGlassDark{0.06f, 0.08f, 0.12f, 0.38f};  ///< fill of bases and faces
constexpr Color kGlassRing{1.0f, 1.0f, 1.0f, 0.55f};
constexpr Color kKnob{1.0f, 1.0f, 1.0f, 0.78f};
constexpr Color kKnobHeld{1.0f, 1.0f, 1.0f, 0.95f};
constexpr Color kFacePressed{1.0f, 1.0f, 1.0f, 0.62f};
constexpr Color kLabel{1.0f, 1.0f, 1.0f, 0.95f};
constexpr Color kLabelPressed{0.08f, 0.1f, 0.14f, 1.0f};
constexpr Color kPadFill{1.0f, 1.0f, 1.0f, 0.04f};
constexpr Color kPadEdge{1.0f, 1.0f, 1.0f, 0.14f};
constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.3f};
constexpr Color kTrackFill = UiTheme::kAccent;
constexpr Color kHandle{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.3f};

ImVec2 TopLeft(const ScreenRect& r) {
    return {r.x, r.y};
}
ImVec2 BottomRight(const ScreenRect& r) {
    return {r.x + r.width, r.y + r.height};
}
ImVec2 ToIm(Point2 p) {
    return {p.x, p.y};
}
// Half the shorter side, so the circle fits a rectangle that is not square: 200 x 120 gives 60.
float Radius(const ScreenRect& r) {
    return std::min(r.width, r.height) * 0.5f;
}

}  // namespace

// The text layout measures with the regular face, the same one PaintText draws with; another face
// here would break and align lines by the wrong widths. The measuring function keeps a reference
// to the fonts, so they must outlive the painter.
WidgetPainter::WidgetPainter(const UiFonts& fonts, UiTextures& textures)
    : m_fonts(fonts), m_textures(textures), m_layout([&fonts](std::string_view text, float size) {
          return UiFonts::Measure(*fonts.Regular(size), text, size);
      }) {}

// The fade scales only the alpha, and the conversion clamps each channel to 0..1 before packing it
// into 8 bits. The entry's opacity is not included; Col adds that.
uint32_t WidgetPainter::Pack(const Color& color, float fade) {
    return ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a * fade});
}

// The order of the steps below is the stacking order on screen, so moving one changes what covers
// what. Components on the same object are independent, and several may draw into the same
// rectangle.
void WidgetPainter::Paint(ImDrawList& list, const UiSystem::Entry& entry, const GameObject* hovered,
                          bool showFocus) {
    // Returning before the clip rectangle is pushed keeps the push and the pop at the end paired.
    if (entry.alpha <= 0.0f || entry.clip.width <= 0.0f || entry.clip.height <= 0.0f)
        return;
    m_alpha = entry.alpha;
    // The last argument intersects this clip with the one already on the list, so an entry cannot
    // draw outside an outer clip.
    list.PushClipRect(TopLeft(entry.clip), BottomRight(entry.clip), true);
    const GameObject& object = *entry.object;
    const ScreenRect& rect = entry.rect;
    const Button* button = object.GetComponent<Button>();
    // A disabled button counts as no button at all: the image keeps its own colour and the label
    // is not dimmed.
    const bool liveButton = button && button->IsActiveAndEnabled();
    const bool focused = liveButton && showFocus && button->IsFocused();
    const Image* image = object.GetComponent<Image>();
    const bool hasImage = image && image->IsActiveAndEnabled();
    // A themed style draws the whole face itself, so an image on the same object is not painted.
    // Only the Tint style colours the image, or a plain rectangle when there is none.
    if (liveButton && button->Style() != ButtonStyle::Tint) {
        PaintThemedButton(list, *button, rect, hovered == &object, entry.scale);
    } else {
        const Color tint = liveButton ? button->CurrentTint(hovered == &object) : Color::White();
        if (hasImage) {
            PaintImage(list, *image, rect, tint, entry.scale);
        } else if (liveButton && !object.GetComponent<OnScreenButton>()) {
            // A round on-screen button with a Button beside it (so it can be locked) keeps its own round face.
            list.AddRectFilled(TopLeft(rect), BottomRight(rect), Col(tint), kCornerRadius * entry.scale);
        }
    }
    // Drawn after the face and before the text. The ring lies outside the widget's rectangle, so
    // the entry's clip can still cut it off at the edge of a scroll viewport.
    if (focused)
        PaintFocusRing(list, rect, entry.scale);
    if (const Slider* slider = object.GetComponent<Slider>(); slider && slider->IsActiveAndEnabled())
        PaintSlider(list, *slider, rect, entry.scale);
    // On-screen controls draw their own face unless the content gives them a picture.
    if (const auto* stick = object.GetComponent<OnScreenStick>(); stick && stick->IsActiveAndEnabled())
        PaintStick(list, *stick, rect, !hasImage, entry.scale);
    if (const auto* pad = object.GetComponent<OnScreenTouchPad>(); pad && pad->IsActiveAndEnabled())
        PaintTouchPad(list, *pad, rect, entry.scale);
    // An enabled image replaces the round face together with its name label, whereas a stick with
    // an image still draws its knob.
    if (const auto* round = object.GetComponent<OnScreenButton>();
        round && round->IsActiveAndEnabled() && !hasImage) {
        PaintRoundButton(list, *round, rect, entry.scale);
    }
    if (const auto* map = object.GetComponent<Minimap>(); map && map->IsActiveAndEnabled())
        PaintMinimap(list, *map, rect, entry.scale);
    if (const Text* text = object.GetComponent<Text>(); text && text->IsActiveAndEnabled()) {
        // A label on a button that takes no clicks dims with it; a pressed face carries its label down.
        const bool dim = liveButton && !button->IsInteractable();
        // Replaces the opacity for the text alone, which works because text is the last thing
        // painted; a step added after it would be dimmed as well. In a panel at 0.5, the label of
        // a disabled button gets 0.5 * 0.42 = 0.21.
        m_alpha = entry.alpha * (dim ? UiTheme::kDisabledAlpha : 1.0f);
        ScreenRect textRect = rect;
        // Must use the same drop as PaintThemedButton, or the label would slide against its face.
        // Tint buttons do not sink, so their labels stay put.
        if (liveButton && button->IsPressed() && button->Style() != ButtonStyle::Tint)
            textRect.y += UiTheme::kPressedDrop * entry.scale;
        // The player's text size enlarges only the text; the rectangle it is placed in keeps its
        // size.
        PaintText(list, *text, textRect, entry.scale * entry.textScale);
    }
    list.PopClipRect();
}

// Called by the back end when it reaches this command in the draw list, not while painting. The
// user data is a packed number and not an address: the lowest bit says whether texels are taken as
// they are, the rest is the texture handle. So 11 means texture 5 with the bit set, and 10 means
// texture 5 without it.
void WidgetPainter::DrawOpaque(const ImDrawList*, const ImDrawCmd* command) {
    const auto drawn = reinterpret_cast<intptr_t>(command->UserCallbackData);
    Texture::PrepareOpaqueDraw(static_cast<uint32_t>(drawn >> 1), (drawn & 1) != 0);
}

uint32_t WidgetPainter::Col(const Color& color, float fade) const {
    return Pack(color, fade * m_alpha);
}

// Picks face and edge colours from the style and state, then draws shadow, face and edge in that
// order. In every themed style the pressed look wins over hover and focus.
void WidgetPainter::PaintThemedButton(ImDrawList& list, const Button& button, const ScreenRect& rect,
                                      bool hovered, float scale) {
    Color face = UiTheme::kInk;
    Color edge = UiTheme::kPanelEdge;
    switch (button.Style()) {
        case ButtonStyle::Primary:
            face = button.IsPressed() ? UiTheme::kAccentDeep : hovered || button.IsFocused() ? UiTheme::kAccentBright : UiTheme::kAccent;
            edge = {1, 1, 1, 0.22f};
            break;
        case ButtonStyle::Secondary:
            face = button.IsPressed() ? Color{0.05f, 0.06f, 0.08f, 0.95f}
                   : hovered || button.IsFocused() ? Color{0.17f, 0.21f, 0.26f, 0.95f}
                                                   : Color{0.11f, 0.13f, 0.17f, 0.92f};
            edge = hovered || button.IsFocused() ? Color{UiTheme::kAccent.r, UiTheme::kAccent.g, UiTheme::kAccent.b, 0.9f} : UiTheme::kPanelEdge;
            break;
        case ButtonStyle::Quiet:
            // Focus does not change a quiet face; the ring that Paint draws is what shows it.
            face = button.IsPressed() ? Color{1, 1, 1, 0.16f} : hovered ? Color{1, 1, 1, 0.08f} : Color::Clear();
            edge = Color::Clear();
            break;
        // Paint sends only the other styles here; the case keeps the switch complete.
        case ButtonStyle::Tint:
            break;
    }
    const float fade = button.IsInteractable() ? 1.0f : UiTheme::kDisabledAlpha;
    const float rounding = UiTheme::kCornerRadius * scale;
    // The whole face moves down without changing size, and the shadow is left out while pressed,
    // so the button seems to sink onto the backdrop.
    const float drop = button.IsPressed() ? UiTheme::kPressedDrop * scale : 0.0f;
    const ImVec2 min{rect.x, rect.y + drop};
    const ImVec2 max{rect.x + rect.width, rect.y + rect.height + drop};
    if (button.Style() != ButtonStyle::Quiet && !button.IsPressed()) {
        // A soft drop shadow lifts the face off the backdrop. Only the strip below the face is filled: the
        // face hides the rest, and every covered pixel costs a CPU rasteriser as much as a seen one.
        list.AddRectFilled({min.x, max.y - rounding}, {max.x, max.y + 3.0f * scale}, Col(kShadow, fade), rounding,
                           ImDrawFlags_RoundCornersBottom);
    }
    if (button.Style() == ButtonStyle::Quiet) {
        list.AddRectFilled(min, max, Col(face, fade), rounding);
    } else {
        // The upper half of a solid face catches a little light: drawn as the two halves of the face, not as
        // a layer over it.
        const float middle = min.y + (max.y - min.y) * 0.5f;
        // Moves each channel 6 percent of the way to white, so 0.5 becomes 0.53 and no channel can
        // pass 1. The alpha stays that of the face.
        const Color lit{face.r + (1.0f - face.r) * 0.06f, face.g + (1.0f - face.g) * 0.06f,
                        face.b + (1.0f - face.b) * 0.06f, face.a};
        // Each half rounds only its outer corners, so the two meet in a straight seam at the
        // middle without overlapping, which would show as a darker line on a translucent face.
        list.AddRectFilled(min, {max.x, middle}, Col(lit, fade), rounding, ImDrawFlags_RoundCornersTop);
        list.AddRectFilled({min.x, middle}, max, Col(face, fade), rounding, ImDrawFlags_RoundCornersBottom);
    }
    if (edge.a > 0.0f)
        list.AddRect(min, max, Col(edge, fade), rounding, 0, UiTheme::kEdgeWidth * scale);
}

// The corner radius grows by the gap, which keeps the ring's curve concentric with the face's. At
// scale 2 the ring stands 6 pixels off and its radius is (10 + 3) * 2 = 26.
void WidgetPainter::PaintFocusRing(ImDrawList& list, const ScreenRect& rect, float scale) {
    const float gap = UiTheme::kFocusRingGap * scale;
    list.AddRect({rect.x - gap, rect.y - gap}, {rect.x + rect.width + gap, rect.y + rect.height + gap},
                 Col(UiTheme::kAmber), (UiTheme::kCornerRadius + UiTheme::kFocusRingGap) * scale, 0, UiTheme::kFocusRingWidth * scale);
}

void WidgetPainter::PaintMinimap(ImDrawList& list, const Minimap& map, const ScreenRect& rect, float scale) {
    const auto point = [](Point2 p) { return ImVec2(p.x, p.y); };
    // The map works out all positions for this rectangle and scale; the points are drawn as they
    // come, with no conversion here.
    const Minimap::Frame& frame = map.Layout(rect, scale);
    // A second clip, inside the entry's own, cuts quads and marks at the map's edge. It needs its
    // own pop at the end of this method.
    list.PushClipRect(TopLeft(rect), BottomRight(rect), true);
    for (const Minimap::Quad& quad : frame.quads) {
        const ImVec2 corners[4] = {point(quad.corners[0]), point(quad.corners[1]), point(quad.corners[2]),
                                   point(quad.corners[3])};
        // ImGui fills this shape correctly only if the four corners follow the outline in order
        // and form a convex shape.
        list.AddConvexPolyFilled(corners, 4, Pack(quad.color));
    }
    const uint32_t outline = Pack(Color{0, 0, 0, 0.85f});
    // At least one pixel, so outlines stay visible on small screens: a scale of 0.5 would give
    // 0.75 and is raised to 1.
    const float line = std::max(1.0f, scale * 1.5f);
    for (const Minimap::Mark& mark : frame.marks) {
        const ImVec2 c = point(mark.at);
        // The mark's size is its full width, and the shapes below are built from half of it around
        // the centre.
        const float r = mark.size * 0.5f;
        // Pinned marks are drawn at 70 percent of their own alpha to set them apart from the
        // others.
        const uint32_t fill = Pack(mark.pinned ? mark.color * Color{1, 1, 1, 0.7f} : mark.color);
        switch (mark.shape) {
            case MinimapShape::Circle:
                // Each shape is filled first and outlined second, so the outline lies over the
                // fill's edge. The 0 passed for the segment count lets ImGui choose one to suit
                // the radius.
                list.AddCircleFilled(c, r, fill);
                list.AddCircle(c, r, outline, 0, line);
                break;
            case MinimapShape::Triangle:
                // Points up the screen, as y grows downwards. For a size of 20 the tip is 11.5
                // pixels above the centre and the base 7.5 below. The outline repeats the same
                // corners, so change both together.
                list.AddTriangleFilled({c.x, c.y - r * 1.15f}, {c.x + r, c.y + r * 0.75f}, {c.x - r, c.y + r * 0.75f},
                                       fill);
                list.AddTriangle({c.x, c.y - r * 1.15f}, {c.x + r, c.y + r * 0.75f}, {c.x - r, c.y + r * 0.75f},
                                 outline, line);
                break;
            case MinimapShape::Square:
                list.AddRectFilled({c.x - r, c.y - r}, {c.x + r, c.y + r}, fill);
                list.AddRect({c.x - r, c.y - r}, {c.x + r, c.y + r}, outline, 0, 0, line);
                break;
            case MinimapShape::Diamond:
                // Slightly taller than wide: a size of 20 reaches 12 pixels up and down but 10 to
                // each side.
                list.AddQuadFilled({c.x, c.y - r * 1.2f}, {c.x + r, c.y}, {c.x, c.y + r * 1.2f}, {c.x - r, c.y}, fill);
                list.AddQuad({c.x, c.y - r * 1.2f}, {c.x + r, c.y}, {c.x, c.y + r * 1.2f}, {c.x - r, c.y}, outline,
                             line);
                break;
        }
    }
    const ImVec2 arrow[3] = {point(frame.arrow[0]), point(frame.arrow[1]), point(frame.arrow[2])};
    // The arrow comes after the marks so that none of them can hide it, and the border comes last
    // to cover the cut edges of the map.
    list.AddTriangleFilled(arrow[0], arrow[1], arrow[2], Pack(map.TargetColor()));
    list.AddTriangle(arrow[0], arrow[1], arrow[2], outline, line);
    list.AddRect(TopLeft(rect), BottomRight(rect), Pack(Color{1, 1, 1, 0.5f}), 0, 0, line);
    list.PopClipRect();
}

// The radial and horizontal fills draw their part and return; only an image without a fill method
// reaches the whole-rectangle cases below. The tint is white when there is no enabled button,
// which leaves the image's colour unchanged.
void WidgetPainter::PaintImage(ImDrawList& list, const Image& image, const ScreenRect& rect,
                               const Color& tint, float scale) {
    const uint32_t colour = Col(image.GetColor() * tint);
    // Zero means there is no sprite or it could not be read; each branch below then falls back to
    // plain colour.
    const uint32_t texture = m_textures.TextureOf(image);
    switch (image.GetFillMethod()) {
        case FillMethod::Radial:
            PaintFan(list, rect, image.FillAmount(), texture, colour);
            return;
        case FillMethod::Horizontal: {
            const ScreenRect part = FillShape::Horizontal(rect, image.FillAmount());
            if (texture != 0) {
                // The texture's right edge is the fill amount, so the picture is uncovered rather
                // than squeezed: at 0.25 only its left quarter is drawn.
                list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), TopLeft(part),
                              BottomRight(part), {0, 0}, {image.FillAmount(), 1}, colour);
            } else if (part.width > 0.0f) {
                list.AddRectFilled(TopLeft(part), BottomRight(part), colour, kCornerRadius * scale);
            }
            return;
        }
        case FillMethod::None:
            break;
    }
    // Without blending a partly faded image would show at full strength, so any opacity below 1
    // takes the ordinary path.
    if (texture != 0 && image.IsOpaque() && m_alpha >= 1.0f) {
        // Blending off for this one draw (a panel fading in still blends), and texels taken as they are when
        // the picture is shown at its own size: on a CPU rasteriser each halves the cost of a full-screen
        // backdrop. The back end puts its own state back after the reset callback.
        const auto [width, height] = m_textures.SizeOf(texture);
        // Half a pixel of tolerance absorbs rounding in the layout: a picture 1280 wide counts as
        // exact at 1280.4 but not at 1281.
        const bool exact = std::abs(rect.width - static_cast<float>(width)) < 0.5f &&
                           std::abs(rect.height - static_cast<float>(height)) < 0.5f;
        // The handle and the flag travel inside the pointer value itself, because the callback
        // runs later, when locals of this method are gone. DrawOpaque unpacks them.
        const intptr_t drawn = static_cast<intptr_t>(texture) << 1 | (exact ? 1 : 0);
        list.AddCallback(DrawOpaque, reinterpret_cast<void*>(drawn));
        // The mask forces the vertex alpha to 255, so the picture is written as fully opaque
        // whatever alpha its colour has.
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), TopLeft(rect),
                      BottomRight(rect), {0, 0}, {1, 1}, colour | IM_COL32_A_MASK);
        // Without this reset the draws that follow would inherit the state DrawOpaque set and lose
        // their blending.
        list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    } else if (texture != 0) {
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), TopLeft(rect),
                      BottomRight(rect), {0, 0}, {1, 1}, colour);
    } else if (image.IsPanel()) {
        const float rounding = UiTheme::kPanelRadius * scale;
        list.AddRectFilled(TopLeft(rect), BottomRight(rect), colour, rounding);
        list.AddRect(TopLeft(rect), BottomRight(rect), Col(UiTheme::kPanelEdge), rounding, 0,
                     UiTheme::kEdgeWidth * scale);
    } else {
        list.AddRectFilled(TopLeft(rect), BottomRight(rect), colour, image.IsSquare() ? 0.0f : kCornerRadius * scale);
    }
}

// Draws the outline from FillShape::Radial as triangles that all share its first point.
void WidgetPainter::PaintFan(ImDrawList& list, const ScreenRect& rect, float amount, uint32_t texture,
                             uint32_t colour) {
    FillShape::Points points;
    const int count = FillShape::Radial(rect, amount, points);
    // Fewer than three points enclose no area, and the index count below would become zero or
    // negative.
    if (count < 3)
        return;
    // Written as raw triangles: a fan is not convex, and anti-aliased fringes would seam its inside.
    if (texture != 0)
        list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    // Untextured triangles sample the white pixel of ImGui's font atlas, so the vertex colour
    // comes out unchanged.
    const ImVec2 white = list._Data->TexUvWhitePixel;
    // A fan of n points has n - 2 triangles, so 6 points need 12 indices. The loops below must
    // write exactly the numbers reserved here.
    list.PrimReserve((count - 2) * 3, count);  // may start a new vertex block: read the base after it
    // Each PrimWriteVtx advances the current index, so the base must also be read before the
    // vertices are written.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        const Point2 p = points[static_cast<size_t>(i)];
        // Maps the position within the rectangle to 0..1, so the picture stays in place while the
        // fan opens. In a rectangle at x = 100 and 200 wide, x = 150 gives 0.25.
        const ImVec2 uv =
            texture != 0 ? ImVec2{(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height} : white;
        list.PrimWriteVtx(ToIm(p), uv, colour);
    }
    // Writes the triangles (0, 1, 2), (0, 2, 3) and so on, offset by the base.
    for (int i = 1; i + 1 < count; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    if (texture != 0)
        list.PopTextureID();
}

void WidgetPainter::PaintSlider(ImDrawList& list, const Slider& slider, const ScreenRect& rect, float scale) {
    if (!slider.HasHandle()) {
        // A progress bar: a full-height rounded track filled from the left in the accent colour.
        const float rounding = rect.height * 0.5f;
        list.AddRectFilled(TopLeft(rect), BottomRight(rect), Col(kTrack), rounding);
        const float fill = rect.width * slider.Value();
        // A shorter fill has no room for the rounded end and is left out. On a 200 x 20 bar the
        // fill first appears at a value of 0.05, when it is 10 pixels wide.
        if (fill >= rect.height * 0.5f) {
            list.AddRectFilled(TopLeft(rect), {rect.x + fill, rect.y + rect.height}, Col(kTrackFill), rounding);
        }
        return;
    }
    const float fade = slider.IsInteractable() ? 1.0f : kDimmed;
    // The knob fills the height up to a radius of 14 canvas units, so a tall slider gives a larger
    // touch area without a huge knob.
    const float radius = std::min(rect.height * 0.5f, 14.0f * scale);
    const float trackHalf = std::max(2.0f, radius * 0.35f);
    // The track is inset by the knob's radius, which keeps the knob inside the rectangle at both
    // ends. With x = 100, width 300 and radius 14 it runs from 114 to 386, and a value of 0.5 puts
    // the knob at 250.
    const float left = rect.x + radius;
    const float right = rect.x + rect.width - radius;
    const float middle = rect.y + rect.height * 0.5f;
    const float knobX = left + (right - left) * slider.Value();
    list.AddRectFilled({left, middle - trackHalf}, {right, middle + trackHalf}, Col(kTrack, fade),
                       trackHalf);
    // The fill ends at the knob's centre, where the knob drawn afterwards covers its end.
    list.AddRectFilled({left, middle - trackHalf}, {knobX, middle + trackHalf}, Col(kTrackFill, fade),
                       trackHalf);
    list.AddCircleFilled({knobX, middle + scale * 1.5f}, radius, Col(kShadow, fade));
    list.AddCircleFilled({knobX, middle}, radius, Col(kHandle, fade));
}

// Without a face, which is when the content supplies an image, only the knob and its shadow are
// drawn.
void WidgetPainter::PaintStick(ImDrawList& list, const OnScreenStick& stick, const ScreenRect& rect,
                               bool face, float scale) {
    const float fade = stick.IsLive() ? 1.0f : kDimmed;
    const ImVec2 centre = ToIm(rect.Center());
    const float radius = Radius(rect);
    if (face) {
        list.AddCircleFilled(centre, radius, Col(kGlassDark, fade));
        // ImGui centres a stroke on its path, so the path is moved in by half the width to keep
        // the ring's outer edge on the radius.
        list.AddCircle(centre, radius - kRingWidth * scale * 0.5f, Col(kGlassRing, fade), 0,
                       kRingWidth * scale);
    }
    // Full deflection puts the knob's centre on the rectangle's edge; y is up the screen.
    const Point2 deflection = stick.Deflection();
    // On a stick 100 pixels wide a deflection of 0.5 moves the knob 25 pixels. The vertical part
    // is subtracted because screen y grows downwards.
    const ImVec2 knob{centre.x + deflection.x * rect.width * 0.5f,
                      centre.y - deflection.y * rect.height * 0.5f};
    // At full deflection the knob reaches past the rectangle by this radius; that part shows
    // because the clip is the entry's and not the rectangle.
    const float knobRadius = radius * kKnobFraction;
    list.AddCircleFilled({knob.x, knob.y + 2.0f * scale}, knobRadius, Col(kShadow, fade));
    // A pointer number of zero or more means the stick is being held, so the test must include 0.
    list.AddCircleFilled(knob, knobRadius, Col(stick.HeldBy() >= 0 ? kKnobHeld : kKnob, fade));
}

// The pad is an invisible drag area (it usually covers half the screen); it lights up only while a finger or
// the mouse drags on it, so the player sees where the camera is being turned from.
void WidgetPainter::PaintTouchPad(ImDrawList& list, const OnScreenTouchPad& pad, const ScreenRect& rect,
                                  float scale) {
    if (pad.HeldBy() < 0)
        return;
    const float fade = pad.IsLive() ? 1.0f : kDimmed;
    const float rounding = kCornerRadius * 2.0f * scale;
    list.AddRectFilled(TopLeft(rect), BottomRight(rect), Col(kPadFill, fade), rounding);
    list.AddRect(TopLeft(rect), BottomRight(rect), Col(kPadEdge, fade), rounding, 0, scale * 1.5f);
}

void WidgetPainter::PaintRoundButton(ImDrawList& list, const OnScreenButton& button, const ScreenRect& rect,
                                     float scale) {
    const float fade = button.IsLive() ? 1.0f : kDimmed;
    const ImVec2 centre = ToIm(rect.Center());
    const float radius = Radius(rect);
    const bool pressed = button.IsPressed();
    list.AddCircleFilled(centre, radius, Col(pressed ? kFacePressed : kGlassDark, fade));
    list.AddCircle(centre, radius - kRingWidth * scale * 0.5f, Col(kGlassRing, fade), 0, kRingWidth * scale);
    // The label fits inside the circle: start from a size that suits the radius, shrink for long names.
    const std::string& name = button.ButtonName();
    // In a circle of radius 50 the name starts at size 25 and may be 80 pixels wide. One that
    // measures 100 is scaled by 0.8 to size 20.
    float size = radius * 0.5f;
    ImFont* font = m_fonts.Bold(size);
    const float width = UiFonts::Measure(*font, name, size);
    if (width > radius * 1.6f) {
        size *= radius * 1.6f / width;
        // The font is fetched and the name measured again for the new size, since the first width
        // no longer applies and the centring depends on it.
        font = m_fonts.Bold(size);
    }
    const float finalWidth = UiFonts::Measure(*font, name, size);
    list.AddText(font, size, {centre.x - finalWidth * 0.5f, centre.y - size * 0.5f},
                 Col(pressed ? kLabelPressed : kLabel, fade), name.data(), name.data() + name.size());
}

// The scale passed in already includes the player's text size, and Col takes the opacity Paint set
// for the label, dimmed or not.
void WidgetPainter::PaintText(ImDrawList& list, const Text& text, const ScreenRect& rect, float scale) {
    const uint32_t colour = Col(text.GetColor());
    // The layout returns pieces with offsets from the rectangle's corner, each with its own size,
    // so the font is looked up per piece.
    for (const TextPiece& piece :
         m_layout.Place(text.Runs(), scale, rect.width, rect.height, text.Alignment())) {
        // Passing both ends of the text means a piece needs no terminating zero and can be a slice
        // of a longer string.
        list.AddText(m_fonts.Regular(piece.size), piece.size, {rect.x + piece.x, rect.y + piece.y}, colour,
                     piece.text.data(), piece.text.data() + piece.text.size());
    }
}

}  // namespace sky
