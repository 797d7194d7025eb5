#pragma once
// The pictures of sprite images as GL textures for Dear ImGui: PNG files under the project root, decoded with
// stb_image on first use and kept until the drawer goes. A file that cannot be read logs one error and the
// image draws its plain colour. Each image remembers its texture, so drawing looks nothing up by path.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/scene/Object.h"

namespace sky {

class Image;

class UiTextures {
public:
    explicit UiTextures(std::string root) : m_root(std::move(root)) {}
    ~UiTextures();
    UiTextures(const UiTextures&) = delete;
    UiTextures& operator=(const UiTextures&) = delete;

    /// The GL texture of the image's sprite, or 0 for none (no sprite, or one that could not be read).
    uint32_t TextureOf(const Image& image);
    /// The width and height in texels of a texture made here (0, 0 for others).
    std::pair<int, int> SizeOf(uint32_t texture) const;

private:
    struct Memo {
        Ref<const Image> image;
        std::string sprite;
        uint32_t texture = 0;
    };
    uint32_t Load(const std::string& sprite);
    unsigned char* Decode(const std::string& sprite, int& width, int& height, std::string& problem) const;
    void Prune();

    std::string m_root;
    std::unordered_map<std::string, uint32_t> m_byPath;
    std::unordered_map<uint32_t, std::pair<int, int>> m_sizes;
    std::unordered_map<const Image*, Memo> m_memos;
    size_t m_pruneAt = 64;
};

}  // namespace sky
