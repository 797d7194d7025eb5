/*
 * Draws the 3D scene into offscreen renderbuffers and copies the result to framebuffer 0. Create
 * runs Build to allocate the storage; after that the order is Bind, the scene's drawing, then
 * PresentTo, which resolves multisampled colour before scaling it. The object owns its OpenGL
 * names and releases them in the destructor, so the context must be current for all of this,
 * destruction included.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sky {

namespace {

/// A colour or depth renderbuffer of the target's size, multisampled when `samples` > 0.
GLuint MakeRenderbuffer(GLenum internalFormat, int width, int height, int samples) {
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    return renderbuffer;
}

/// A framebuffer of the given attachments; returns whether the driver takes it.
bool MakeFramebuffer(GLuint color, GLuint depth, GLuint& framebuffer) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // A depth of 0 means no depth attachment, as for the resolve framebuffer, which only receives
    // colour.
    if (depth != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

std::unique_ptr<SceneTarget> SceneTarget::Create(const Format& format, std::string& error) {
    std::unique_ptr<SceneTarget> target(new SceneTarget());
    // On failure the half-built target is destroyed on return, and its destructor frees whatever
    // Build had already made.
    if (!target->Build(format, error))
        return nullptr;
    return target;
}

bool SceneTarget::Build(const Format& format, std::string& error) {
    m_requested = format;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a driver limit of 8, a request for 16 gives 8 and a request for -1 gives 0, which
    // selects the plain storage path.
    m_samples = std::clamp(format.samples, 0, static_cast<int>(maxSamples));
    const int width = std::max(format.width, 1);
    const int height = std::max(format.height, 1);
    m_color = MakeRenderbuffer(GL_RGBA8, width, height, m_samples);
    m_depth = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, m_samples);
    bool complete = MakeFramebuffer(m_color, m_depth, m_framebuffer);
    if (complete && m_samples > 0) {
        // Without samples m_framebuffer can be blitted with scaling directly, so the resolve pair
        // stays 0.
        m_resolveColor = MakeRenderbuffer(GL_RGBA8, width, height, 0);
        complete = MakeFramebuffer(m_resolveColor, 0, m_resolveFramebuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete || glGetError() != GL_NO_ERROR) {
        error = Concat("render: the driver refuses a ", width, "x", height, " scene picture with ", m_samples,
                       " samples per pixel");
        return false;
    }
    if (m_samples != format.samples) {
        Log::Warning(Concat("render: ", format.samples, " samples per pixel asked for, ", m_samples,
                            " is the most this driver offers"));
    }
    return true;
}

SceneTarget::~SceneTarget() {
    // Names still 0, as after a failed Build or without multisampling, are ignored by the delete
    // calls.
    const GLuint framebuffers[] = {m_framebuffer, m_resolveFramebuffer};
    const GLuint renderbuffers[] = {m_color, m_depth, m_resolveColor};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
}

void SceneTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, Width(), Height());
}

void SceneTarget::PresentTo(int width, int height) const {
    GLuint source = m_framebuffer;
    if (m_samples > 0) {
        // Resolved into a picture of the same format first: OpenGL lets a resolve neither scale nor convert
        // to the window's format.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
        glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = m_resolveFramebuffer;
    }
    // Equal sizes map pixel to pixel, so nearest copies exactly; otherwise linear blends
    // neighbours, for example when 960x540 is stretched to 1920x1080.
    const bool sameSize = Width() == width && Height() == height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    // The blits ignore the viewport but later drawing does not, so it has to change from the
    // target's size to the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace sky
