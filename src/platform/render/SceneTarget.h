#pragma once
// The offscreen picture the 3D scene is drawn into when it differs from the window: smaller (a render scale
// below 100 %) or multisampled. At the end of the scene it is resolved and scaled onto the window's
// framebuffer with a linear filter, where the overlays (the UI) then draw at the window's full resolution.
// Changing the scale or the samples makes a new target; the window is never reopened.

#include <memory>
#include <string>

#include <epoxy/gl.h>

namespace sky {

class SceneTarget {
public:
    struct Format {
        int width = 1;
        int height = 1;
        int samples = 0;  ///< per pixel; 0 no multisampling
        bool operator==(const Format&) const = default;
    };

    /// A target of `format` (samples capped at what the driver offers); null with `error` saying what the
    /// driver refused.
    static std::unique_ptr<SceneTarget> Create(const Format& format, std::string& error);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// The format asked for (what Create was given, before the cap).
    const Format& Requested() const { return m_requested; }
    int Width() const { return m_requested.width; }
    int Height() const { return m_requested.height; }
    /// The samples per pixel the driver gave (0 without multisampling).
    int Samples() const { return m_samples; }

    /// Makes the target the framebuffer drawn into, with its viewport.
    void Bind() const;
    /// Resolves the samples and scales the picture onto the window's framebuffer (`width` × `height`),
    /// which stays bound for what draws next.
    void PresentTo(int width, int height) const;

private:
    SceneTarget() = default;
    bool Build(const Format& format, std::string& error);

    Format m_requested;
    int m_samples = 0;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0;
    GLuint m_depth = 0;
    // A multisampled picture is resolved here first, at its own size and format.
    GLuint m_resolveFramebuffer = 0;
    GLuint m_resolveColor = 0;
};

}  // namespace sky
