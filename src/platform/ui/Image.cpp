/*
 * Names the image's content fields and the two operations that can be called on it, and limits the
 * fill amount.
 */
#include "platform/ui/Image.h"

#include "platform/core/Mathf.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("color", &Image::m_color);
    t.Field("sprite", &Image::m_sprite);
    t.Field("fillMethod", &Image::m_fillMethod);
    // Registered without a range check; Awake passes the value through SetFillAmount, so 1.5
    // becomes 1.
    t.Field("fillAmount", &Image::m_fillAmount);
    t.Field("raycastTarget", &Image::m_raycastTarget);
    t.Field("panel", &Image::m_panel);
    t.Field("square", &Image::m_square);
    t.Field("opaque", &Image::m_opaque);
    t.Operation("SetFillAmount", &Image::SetFillAmount);
    t.Operation("SetSprite", &Image::SetSprite);
}

void Image::SetFillAmount(float amount) {
    m_fillAmount = Mathf::Clamp01(amount);
}

}  // namespace sky
