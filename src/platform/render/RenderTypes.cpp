/*
 * Hands the render module's component classes to the type registry, one Register call per class
 * and nothing else, so a component added to the module stays unknown to the registry until it gets
 * a line here.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/TypeBuilder.h"

namespace sky {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<MeshRenderer>();
    registry.Register<Light>();
    registry.Register<RenderSettings>();
    registry.Register<ParticleSystem>();
    registry.Register<LineRenderer>();
    registry.Register<MannequinRenderer>();
}

}  // namespace sky
