/*
 * Uploads pixels into GL textures, sets how one is sampled for a draw, and ties each GL name to a
 * single owner. Handle 0 stands for no picture, so the destructor skips it. Both moves leave the
 * source at 0, which keeps a name from being deleted twice.
 */
#include "platform/render/Texture.h"

#include <utility>

#include <epoxy/gl.h>

namespace sky {

Texture Texture::FromRgba(int width, int height, const unsigned char* pixels) {
    Texture texture;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows follow each other without padding. This is context state and stays at 1 after the
    // upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.m_handle = handle;
    texture.m_width = width;
    texture.m_height = height;
    return texture;
}

void Texture::PrepareOpaqueDraw(uint32_t handle, bool exact) {
    const GLint filter = exact ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, handle);
    // The filter is stored in the texture, so it lasts beyond this draw until it is set again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glDisable(GL_BLEND);
}

Texture::~Texture() {
    if (m_handle != 0) {
        const GLuint handle = m_handle;
        glDeleteTextures(1, &handle);
    }
}

Texture::Texture(Texture&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0u)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        // Takes the old picture along, so its GL name is deleted when this block ends.
        Texture discarded(std::move(*this));
        m_handle = std::exchange(other.m_handle, 0u);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
    }
    return *this;
}

}  // namespace sky
