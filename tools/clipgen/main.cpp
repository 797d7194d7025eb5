// sky_clipgen <folder>: writes the hero's and the fighters' animation clips as <folder>/<name>.clip.json.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "FightClips.h"
#include "HeroClips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sky_clipgen <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "sky_clipgen: cannot create " << folder << ": " << error.message() << "\n";
        return 1;
    }
    std::vector<clipgen::NamedClip> clips = clipgen::HeroClips();
    for (clipgen::NamedClip& fight : clipgen::FightClips())
        clips.push_back(std::move(fight));
    for (const clipgen::NamedClip& named : clips) {
        const std::filesystem::path path = folder / (named.name + ".clip.json");
        std::ofstream out(path);
        out << named.clip.ToJson().dump(1) << "\n";
        if (!out) {
            std::cerr << "sky_clipgen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
