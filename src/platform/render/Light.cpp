#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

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
