#pragma once
// The game's sound effects as recipes: each is a file name, a fixed seed and a function that builds the
// sound.

#include <cstdint>
#include <span>

#include "NoiseSource.h"
#include "SampleBuffer.h"

namespace synth {

struct SoundRecipe {
    const char* fileName;  ///< written into the output folder
    uint64_t seed;         ///< seeds the recipe's noise, so every build writes the same bytes
    SampleBuffer (*build)(NoiseSource& noise);
};

/// Every sound the game ships, in a fixed order.
std::span<const SoundRecipe> AllRecipes();

}  // namespace synth
