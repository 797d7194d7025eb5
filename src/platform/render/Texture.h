#pragma once
// A picture on the GPU for drawing (sprites of the interface): RGBA, 8 bits a channel, filtered linearly and
// clamped at its edges. It owns its GL texture and frees it when it goes, so it must go while the GL context
// that made it still exists. Code outside render/ holds a Texture and hands its Handle to a drawer; it never
// calls GL itself.

#include <cstdint>

namespace sky {

class Texture {
public:
    /// No picture (Handle 0).
    Texture() = default;
    /// Uploads `width` × `height` pixels, rows top first, 4 bytes each. Needs a current GL context.
    static Texture FromRgba(int width, int height, const unsigned char* pixels);

    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// The GL name a drawer binds (Dear ImGui's texture id), or 0 for none.
    uint32_t Handle() const { return m_handle; }

    /// Readies the picture `handle` to be drawn opaque (blending off, as a drawer's own state change in its
    /// draw list), sampled by nearest texel when `exact` (drawn at its own size) and linearly otherwise.
    static void PrepareOpaqueDraw(uint32_t handle, bool exact);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    uint32_t m_handle = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace sky
