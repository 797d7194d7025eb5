#pragma once
// Decoding picture files (PNG, and whatever else stb_image reads) into RGBA pixels for a Texture. The size
// the file's header claims is checked before any pixel is decoded, so a small hostile file cannot make the
// game set aside gigabytes.

#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  ///< rows top first, 4 bytes a pixel
};

/// Decodes the file's bytes; false with the reason for a file that is not a picture
/// stb_image reads, that is damaged, or whose sides exceed `maxSide` pixels.
bool DecodeRgbaImage(std::string_view bytes, int maxSide, RgbaImage& image, std::string& problem);

}  // namespace sky
