#include "platform/ui/UiTextures.h"

#include "platform/content/ContentFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/ImageDecoder.h"
#include "platform/ui/Image.h"

namespace sky {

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

// The sprite's pixels, read whole by the checked reader (so only a regular file inside the project folder is
// opened) and decoded only if it is a picture of a sensible size; false with the reason otherwise.
bool UiTextures::Decode(const std::string& sprite, RgbaImage& image, std::string& problem) const {
    std::string file, bytes;
    if (!ContentFile::ResolveInside(m_root, sprite, file, problem) ||
        !ReadRegularFile(file, ReadLimits{}.maxFileBytes, bytes, problem)) {
        return false;
    }
    if (!DecodeRgbaImage(bytes, kMaxSpriteSide, image, problem)) {
        problem = Concat(file, ": ", problem);
        return false;
    }
    return true;
}

uint32_t UiTextures::Load(const std::string& sprite) {
    if (auto it = m_byPath.find(sprite); it != m_byPath.end())
        return it->second.Handle();
    RgbaImage image;
    std::string problem;
    Texture texture;
    if (Decode(sprite, image, problem)) {
        texture = Texture::FromRgba(image.width, image.height, image.pixels.data());
        m_sizes.emplace(texture.Handle(), std::pair{image.width, image.height});
    } else {
        Log::Error(Concat("ui: sprite ", sprite, " cannot be read (", problem,
                          "); the image draws its plain colour"));
    }
    return m_byPath.emplace(sprite, std::move(texture)).first->second.Handle();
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
