// sky_clipgen <folder>: writes the hero's clips (locomotion, fighting, weapons, lifting, vehicles) and the enemies' as
// <folder>/<name>.clip.json.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "EnemyClips.h"
#include "FightClips.h"
#include "HeroClips.h"
#include "VehicleClips.h"
#include "WeaponClips.h"

// Gathers the clips of five sources into one list, then writes each clip as its own JSON file. The
// exit code is 2 for a wrong argument count, 1 when the folder or a file fails, and 0 at the end.
// The first failed file stops the run, and files written before it stay in place.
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
    // The returned list lives until the loop ends, so its clips can be moved from.
    for (clipgen::NamedClip& fight : clipgen::FightClips())
        clips.push_back(std::move(fight));
    for (clipgen::NamedClip& weapon : clipgen::WeaponClips())
        clips.push_back(std::move(weapon));
    for (clipgen::NamedClip& enemy : clipgen::EnemyClips())
        clips.push_back(std::move(enemy));
    for (clipgen::NamedClip& vehicle : clipgen::VehicleClips())
        clips.push_back(std::move(vehicle));
    for (const clipgen::NamedClip& named : clips) {
        // Two clips with the same name would share a path, the later one replacing the earlier.
        const std::filesystem::path path = folder / (named.name + ".clip.json");
        std::ofstream out(path);
        out << named.clip.ToJson().dump(1) << "\n";
        // A failed open leaves the stream failed, so opening needs no test of its own.
        if (!out) {
            std::cerr << "sky_clipgen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
