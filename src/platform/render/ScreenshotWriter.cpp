#include "platform/render/ScreenshotWriter.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace sky {

bool ScreenshotWriter::WritePng(const std::string& path, int width, int height,
                                const std::vector<uint8_t>& bottomUpRgba, std::string& error) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != rowBytes * static_cast<size_t>(height)) {
        error = Concat("render: screenshot \"", path, "\": ", bottomUpRgba.size(),
                       " bytes of pixels do not make a ", width, "x", height, " RGBA picture");
        return false;
    }
    std::vector<uint8_t> topDown(bottomUpRgba.size());
    for (int row = 0; row < height; ++row) {
        const auto source = bottomUpRgba.begin() +
                            static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(height - 1 - row));
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(row)));
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(rowBytes))) {
        error = Concat("render: cannot write screenshot \"", path, "\" (is the folder there and writable?)");
        return false;
    }
    return true;
}

}  // namespace sky
