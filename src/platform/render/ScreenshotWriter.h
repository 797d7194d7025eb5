#pragma once
// Writes frame pixels to a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace sky {

class ScreenshotWriter {
public:
    /// Writes RGBA pixels given bottom row first (as OpenGL reads them) as a top-down PNG; false with `error`
    /// naming the file when it cannot be written or the pixel count does not match the size.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& bottomUpRgba, std::string& error);
};

}  // namespace sky
