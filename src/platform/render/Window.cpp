#include <epoxy/gl.h>

#include "platform/render/Window.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/GraphicsSettings.h"

namespace sky {

namespace {

constexpr const char* kTitle = "Skyline Vigilante";

// The window is never multisampled: the 3D scene multisamples in its own offscreen picture (SceneTarget),
// so the samples can change while the game runs and the UI is not drawn with them.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// A CPU rasteriser builds each frame's picture in memory blocks that it frees when the frame is drawn; glibc
// would give that memory back to the system every frame and fault it in again, zeroed, on the next (a
// third of the drawing thread's time in the city). Freed memory is kept for reuse instead.
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 256 << 20;
    constexpr int kMappedFromBytes = 32 << 20;  // only the very largest blocks map pages of their own
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const GraphicsSettings& settings, std::string& error) {
    KeepFreedMemoryForReuse();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = Concat("render: cannot start SDL video: ", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    if (!Open(settings, window, context, error)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    error.clear();
    std::unique_ptr<Window> result(new Window(window, context));
    result->SetVsync(settings.vsync);
    if (settings.fullscreen)
        result->SetFullscreen(true);
    result->m_rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(Concat("render: ", result->m_rendererName, ", OpenGL ",
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", ", result->m_drawableWidth,
                     "x", result->m_drawableHeight));
    return result;
}

bool Window::Open(const GraphicsSettings& settings, SDL_Window*& window, SDL_GLContext& context,
                  std::string& error) {
    // Always opened as a window: Create goes fullscreen afterwards, the way a toggle does (see SetFullscreen).
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SetContextAttributes();
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                              settings.height, flags);
    if (window)
        context = SDL_GL_CreateContext(window);
    if (context)
        return true;
    error = Concat("render: cannot open a ", settings.width, "x", settings.height,
                   " window with an OpenGL 3.3 core context: ", SDL_GetError());
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    return false;
}

Window::Window(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {
    UpdateDrawableSize();
}

Window::~Window() {
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::SetVsync(bool vsync) {
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
        Log::Warning(Concat("render: vsync cannot be turned ", vsync ? "on" : "off", ": ", SDL_GetError()));
        return false;
    }
    m_vsync = vsync;
    return true;
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(m_window) &&
        (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        m_focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        return false;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(m_window) &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         event.window.event == SDL_WINDOWEVENT_RESIZED)) {
        UpdateDrawableSize();
        return false;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0)
        return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !altEnter)
        return false;
    SetFullscreen(!m_fullscreen);
    return true;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == m_fullscreen)
        return;
    if (fullscreen) {
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        CoverDisplay();
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(
            Concat("render: cannot switch fullscreen ", fullscreen ? "on" : "off", ": ", SDL_GetError()));
        if (fullscreen)
            RestoreWindowed();
        UpdateDrawableSize();
        return;
    }
    m_fullscreen = fullscreen;
    if (!fullscreen)
        RestoreWindowed();
    UpdateDrawableSize();
}

void Window::CoverDisplay() {
    // SDL asks the window manager for fullscreen and from then on reports the display's size, whether or not
    // the request was granted. A display without a window manager (a kiosk, a bare X server) grants nothing,
    // and the picture, laid out for the whole display, would fill only the window's corner. So the window
    // first covers the display itself; a window manager then makes it fullscreen as usual.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return;
    SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_window, bounds.w, bounds.h);
}

void Window::RestoreWindowed() {
    // SDL would bring back the size the window had just before fullscreen: the display's (CoverDisplay).
    if (m_windowed.w <= 0 || m_windowed.h <= 0)
        return;
    SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
    SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

void Window::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
}

}  // namespace sky
