/*
 * Turns pixels stored bottom row first into a PNG file in four steps: check the size, flip the
 * rows, encode into memory, write the file. A failing step fills error and returns false, so no
 * file is written unless the encoding succeeded.
 */
#include "platform/render/ScreenshotWriter.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace sky {

bool ScreenshotWriter::WritePng(const std::string& path, int width, int height,
                                const std::vector<uint8_t>& bottomUpRgba, std::string& error) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // A 2x3 picture needs 2 * 4 * 3 = 24 bytes. Refusing other sizes keeps the row copies below
    // inside both buffers.
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != rowBytes * static_cast<size_t>(height)) {
        error = Concat("render: screenshot \"", path, "\": ", bottomUpRgba.size(),
                       " bytes of pixels do not make a ", width, "x", height, " RGBA picture");
        return false;
    }
    std::vector<uint8_t> topDown(bottomUpRgba.size());
    for (int row = 0; row < height; ++row) {
        // With height 3, output row 0 takes source row 2 and output row 2 takes source row 0.
        const auto source = bottomUpRgba.begin() +
                            static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(height - 1 - row));
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(row)));
    }
    // Encoded in memory and written by us: stb's own file writer does not report a failed write.
    std::string png;
    // Appending keeps the bytes in order however many pieces the encoder delivers.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, topDown.data(), static_cast<int>(rowBytes))) {
        error = Concat("render: cannot encode screenshot \"", path, "\" as PNG");
        return false;
    }
    if (!WriteWholeFile(path, png, error)) {
        error = Concat("render: screenshot ", error);
        return false;
    }
    return true;
}

}  // namespace sky
