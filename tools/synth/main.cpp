// sky_synth: writes the game's synthesised sound effects as WAV files into the folder given on the command
// line. The build runs it; the same sources always produce the same bytes.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "SoundRecipes.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "synth: expected one argument, the output folder (usage: sky_synth <folder>)\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot create folder %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    for (const synth::SoundRecipe& recipe : synth::AllRecipes()) {
        synth::NoiseSource noise(recipe.seed);
        std::string error;
        if (!synth::WriteWav((folder / recipe.fileName).string(), recipe.build(noise), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::printf("synth: wrote %zu sounds to %s\n", synth::AllRecipes().size(), folder.c_str());
    return 0;
}
