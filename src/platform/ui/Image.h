#pragma once
// A coloured rectangle, optionally with a sprite, partly filled: horizontally from the left edge, or
// radially clockwise from the top, by fillAmount (always kept in 0..1). A raycast target blocks pointers
// from reaching widgets below it. An opaque sprite (a full-screen backdrop) is drawn without blending, which
// on a CPU rasteriser costs far less than blending a picture that hides what is under it anyway.

#include <string>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

template <typename T>
class TypeBuilder;

enum class FillMethod { None, Horizontal, Radial };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> kValues[] = {
        {FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Radial, "Radial"}};
};

class Image : public Behaviour {
    SKY_COMPONENT(Image, Behaviour)

public:
    static void Describe(TypeBuilder<Image>& t);

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float FillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return m_fillMethod; }
    const std::string& Sprite() const { return m_sprite; }
    /// Swaps the picture at run time (content path; empty for the plain colour); drawn from the next frame.
    void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }
    /// Drawn as a themed panel: larger corners and a hairline edge.
    bool IsPanel() const { return m_panel; }
    /// Drawn with square corners (backdrops, bands that must meet without gaps).
    bool IsSquare() const { return m_square; }
    void SetPanel(bool panel) { m_panel = panel; }
    bool IsRaycastTarget() const { return m_raycastTarget; }
    /// The sprite covers everything under it: drawn without blending (its alpha is ignored) unless a fade
    /// above it is under way.
    bool IsOpaque() const { return m_opaque; }

    void Awake() override { SetFillAmount(m_fillAmount); }

private:
    Color m_color{1, 1, 1, 1};
    std::string m_sprite;  ///< content path of the picture; empty draws the plain colour
    FillMethod m_fillMethod = FillMethod::None;
    float m_fillAmount = 1.0f;
    bool m_raycastTarget = true;
    bool m_panel = false;
    bool m_square = false;
    bool m_opaque = false;
};

}  // namespace sky
