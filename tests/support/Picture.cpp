/*
 * Decodes an image file with stb_image and copies the pixels into a Picture that owns them.
 */
#include "support/Picture.h"

#include <stb_image.h>

namespace sky::test {

Picture ReadPng(const std::string& path) {
    Picture picture;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data)
        return picture;
    picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

}  // namespace sky::test
