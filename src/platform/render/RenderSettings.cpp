/*
 * Lets an enabled component replace the project's environment: the RenderSystem tracks it from
 * OnEnable to OnDisable and reads its settings through Environment().
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.Field("environment", &RenderSettings::m_environment);
}

void RenderSettings::OnEnable() {
    GetWorld().System<RenderSystem>().Track(*this);
}

void RenderSettings::OnDisable() {
    GetWorld().System<RenderSystem>().Untrack(*this);
}

}  // namespace sky
