#pragma once
// Registration of the audio module's component classes.

namespace sky {

class TypeRegistry;

/// Registers AudioSource and AudioListener.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace sky
