#pragma once
// Registers the UI module's component classes (canvas, rect transform, widgets) with the registry.

namespace sky {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace sky
