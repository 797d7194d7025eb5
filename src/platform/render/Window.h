#pragma once
// The game's window and its OpenGL 3.3 core context (SDL2). Never created headless. The window does not poll
// events: the input module polls and hands every event to HandleEvent, which takes care of resizing and the
// fullscreen keys (F11, Alt+Enter). The UI reads SdlWindow / GlContext / DrawableSize for its back ends.

#include <memory>
#include <string>

#include <SDL.h>

namespace sky {

struct GraphicsSettings;

class Window {
public:
    /// Opens the window ("Skyline Vigilante") with the settings' size, fullscreen and vsync, without
    /// multisampling (the 3D scene has its own: see SceneTarget); null with `error` set when SDL or the GL
    /// context cannot be had.
    static std::unique_ptr<Window> Create(const GraphicsSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles resize, focus and the fullscreen keys; true when the event was a fullscreen key that it used.
    bool HandleEvent(const SDL_Event& event);
    /// Switches between a window and desktop fullscreen; the window comes back where it was, at its size.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return m_fullscreen; }
    /// Waits for the display between frames, or not; false (with a warning) when the driver refuses.
    bool SetVsync(bool vsync);
    bool IsVsync() const { return m_vsync; }
    /// Whether the window has the keyboard focus (SDL's focus events, seen by HandleEvent).
    bool HasFocus() const { return m_focused; }

    SDL_Window* SdlWindow() const { return m_window; }
    SDL_GLContext GlContext() const { return m_context; }
    /// Size of the GL drawable in pixels (may differ from the window size on high-density displays).
    int DrawableWidth() const { return m_drawableWidth; }
    int DrawableHeight() const { return m_drawableHeight; }
    /// The OpenGL renderer's name (GL_RENDERER).
    const std::string& RendererName() const { return m_rendererName; }
    /// Shows the frame just drawn.
    void SwapBuffers();

private:
    Window(SDL_Window* window, SDL_GLContext context);
    /// Opens the SDL window and its context.
    static bool Open(const GraphicsSettings& settings, SDL_Window*& window, SDL_GLContext& context,
                     std::string& error);
    void UpdateDrawableSize();
    /// Moves and sizes the window over its whole display.
    void CoverDisplay();
    /// Puts the window back where it was, at the size it had, before it went fullscreen.
    void RestoreWindowed();

    SDL_Window* m_window;
    SDL_GLContext m_context;
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    SDL_Rect m_windowed{};  ///< the window's place and size before it went fullscreen
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_focused = true;
    std::string m_rendererName;
};

}  // namespace sky
