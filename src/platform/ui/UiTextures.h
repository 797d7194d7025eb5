#pragma once
// The pictures of sprite images as textures for Dear ImGui: PNG files under the project root, decoded on
// first use and kept until the drawer goes. A file that cannot be read logs one error and the
// image draws its plain colour. Each image remembers its texture, so drawing looks nothing up by path.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/render/ImageDecoder.h"
#include "platform/render/Texture.h"
#include "platform/scene/Object.h"

namespace sky {

class Image;

class UiTextures {
public:
    explicit UiTextures(std::string root) : m_root(std::move(root)) {}
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    /// The texture handle of the image's sprite, or 0 for none (no sprite, or one that could not be read).
    uint32_t TextureOf(const Image& image);
    /// The width and height in texels of a texture made here (0, 0 for others).
    std::pair<int, int> SizeOf(uint32_t texture) const;

private:
    struct Memo {
        Ref<const Image> image;
        std::string sprite;
        uint32_t texture = 0;
    };
    /// Sprites larger than a screen's worth of pixels on a side are a mistake (or a hostile file).
    static constexpr int kMaxSpriteSide = 8192;

    uint32_t Load(const std::string& sprite);
    bool Decode(const std::string& sprite, RgbaImage& image, std::string& problem) const;
    void Prune();

    std::string m_root;
    std::unordered_map<std::string, Texture> m_byPath;  ///< a failed sprite keeps an empty Texture
    std::unordered_map<uint32_t, std::pair<int, int>> m_sizes;
    std::unordered_map<const Image*, Memo> m_memos;
    size_t m_pruneAt = 64;
};

}  // namespace sky
