/*
 * Decodes a picture in order of rising cost: byte count, header, side lengths, then the pixels
 * themselves. Each failed step fills in the problem text and returns before the output image is
 * touched.
 */
#include "platform/render/ImageDecoder.h"

#include <climits>

#include <stb_image.h>

#include "platform/core/Log.h"

namespace sky {

bool DecodeRgbaImage(std::string_view bytes, int maxSide, RgbaImage& image, std::string& problem) {
    // The stb_image calls take the length as an int, so a larger size would not survive the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        problem = "larger than a picture file may be";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        problem = Concat("not a picture that can be read (", stbi_failure_reason(), ")");
        return false;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        problem = Concat("a picture of ", width, " × ", height, " pixels, expected at most ", maxSide,
                         " on each side");
        return false;
    }
    // The final 4 forces RGBA output whatever the file holds; the channel count still reports the
    // file's own.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        problem = Concat("a damaged picture (", stbi_failure_reason(), ")");
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace sky
