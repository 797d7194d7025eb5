// sky_logos: paints the game's logos (the title and the studio's mark) and the screens' backdrop as PNG files into the folder given
// on the command line, with the two TrueType faces given after it. The build runs it; the same sources and
// faces always produce the same pictures.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "LogoArt.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "logos: usage: sky_logos <folder> <bold face .ttf> <regular face .ttf>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "logos: cannot create folder %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::string error;
    logos::Face bold, regular;
    if (!bold.Load(argv[2], error) || !regular.Load(argv[3], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!logos::TitleLogo(bold).WritePng((folder / "title_logo.png").string(), error) ||
        !logos::StudioLogo(bold, regular).WritePng((folder / "studio_logo.png").string(), error) ||
        !logos::DuskBackdrop().WritePng((folder / "dusk_backdrop.png").string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("logos: wrote title_logo.png, studio_logo.png and dusk_backdrop.png to %s\n", folder.c_str());
    return 0;
}
