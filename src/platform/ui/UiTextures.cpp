#include "platform/ui/UiTextures.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "platform/content/ContentFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace sky {

UiTextures::~UiTextures() {
    for (const auto& [path, texture] : m_byPath) {
        if (texture != 0)
            glDeleteTextures(1, &texture);
    }
}

uint32_t UiTextures::TextureOf(const Image& image) {
    if (image.Sprite().empty())
        return 0;
    Memo& memo = m_memos[&image];
    if (memo.image.Get() != &image || memo.sprite != image.Sprite()) {
        memo = {Ref<const Image>(&image), image.Sprite(), Load(image.Sprite())};
        if (m_memos.size() >= m_pruneAt)
            Prune();
    }
    return memo.texture;
}

// The sprite's pixels as RGBA, read whole by the checked reader (so only a regular file inside the project
// folder is opened); null with the reason otherwise.
unsigned char* UiTextures::Decode(const std::string& sprite, int& width, int& height,
                                  std::string& problem) const {
    std::string file, bytes;
    if (!ContentFile::ResolveInside(m_root, sprite, file, problem) ||
        !ReadRegularFile(file, ReadLimits{}.maxFileBytes, bytes, problem))
        return nullptr;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels)
        problem = Concat(file, ": ", stbi_failure_reason());
    return pixels;
}

uint32_t UiTextures::Load(const std::string& sprite) {
    if (auto it = m_byPath.find(sprite); it != m_byPath.end())
        return it->second;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::string problem;
    stbi_uc* pixels = Decode(sprite, width, height, problem);
    if (!pixels) {
        Log::Error(Concat("ui: sprite ", sprite, " cannot be read (", problem,
                          "); the image draws its plain colour"));
    } else {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        stbi_image_free(pixels);
        m_sizes.emplace(texture, std::pair{width, height});
    }
    m_byPath.emplace(sprite, texture);
    return texture;
}

std::pair<int, int> UiTextures::SizeOf(uint32_t texture) const {
    const auto it = m_sizes.find(texture);
    return it == m_sizes.end() ? std::pair{0, 0} : it->second;
}

void UiTextures::Prune() {
    // Images that were removed leave their memo behind; drop those when the table has grown.
    std::erase_if(m_memos, [](const auto& entry) { return entry.second.image.Get() != entry.first; });
    m_pruneAt = std::max<size_t>(64, m_memos.size() * 2);
}

}  // namespace sky
