#pragma once
// The sun's shadow map: a depth texture rendered from the light, sampled with hardware comparison and
// linear filtering (so the 3 × 3 filter of the surface shader gives soft edges).

#include <epoxy/gl.h>

namespace sky {

class ShadowMap {
public:
    /// A square map of `size` texels; IsValid is false if the driver refuses the framebuffer.
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool IsValid() const { return m_valid; }
    int Size() const { return m_size; }
    /// Binds the map as the render target, sets the viewport and clears it.
    void BeginPass() const;
    /// Binds the depth texture to a texture unit for sampling.
    void BindTexture(GLenum unit) const;

private:
    int m_size;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    bool m_valid = false;
};

}  // namespace sky
