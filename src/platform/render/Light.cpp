/*
 * Registers enabled lights with the render system and grades how low the sun stands.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

float SunDarkness(const Vector3& direction) {
    // Light travels downwards by day, so the negated y is the sine of the sun's height: 0.4 gives
    // 0, 0.225 gives 0.5, 0.05 gives 1.
    const float sunHeight = -direction.Normalized().y;
    return std::clamp(1.0f - (sunHeight - 0.05f) / 0.35f, 0.0f, 1.0f);
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("type", &Light::m_type);
    t.Field("color", &Light::m_color);
    t.Field("intensity", &Light::m_intensity);
    t.Field("shadows", &Light::m_shadows);
    t.Field("shadowStrength", &Light::m_shadowStrength);
}

void Light::OnEnable() {
    GetWorld().System<RenderSystem>().Track(*this);
}

void Light::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
}

}  // namespace sky
