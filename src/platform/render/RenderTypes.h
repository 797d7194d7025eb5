#pragma once
// Registers the render module's component types with the registry (the content files name them).

namespace sky {

class TypeRegistry;

/// Camera, MeshRenderer, Light, RenderSettings, ParticleSystem, LineRenderer, MannequinRenderer.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace sky
