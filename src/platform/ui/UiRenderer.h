#pragma once
// Draws the UI with Dear ImGui (SDL2 and OpenGL3 back ends) from the render module's overlay hook, after the
// 3D scene: every laid-out widget bottom to top, then the F1 controls list and the F3
// frame rate. Created by
// UiSystem::AttachRenderer when a window exists; never headless.
//
// ImGui only draws here. It sees the window's events (focus, size) and no key, mouse, touch or text event,
// takes no mouse input and never changes the cursor, so the game's own pointer routing and cursor lock stay
// in charge.

#include <memory>
#include <string>

#include "platform/ui/HelpPanel.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiTextures.h"
#include "platform/ui/WidgetPainter.h"

struct ImDrawList;
struct ImGuiContext;

namespace sky {

class InputSystem;
class RenderSystem;
class UiSystem;
class Window;
class World;

class UiRenderer {
public:
    /// Starts ImGui on the window's GL context and hooks into `render`'s overlays; null with `error` set
    /// when a back end cannot start.
    static std::unique_ptr<UiRenderer> Create(World& world, UiSystem& ui, RenderSystem& render,
                                              Window& window, std::string& error);
    /// Unhooks and shuts ImGui down (the GL context must still be current).
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// The F1 controls list (toggled by F1 while playing).
    HelpPanel& Help() { return m_help; }
    const UiFonts& Fonts() const { return m_fonts; }

    /// The overlay order of the UI: above debug overlays drawn at 0.
    static constexpr int kOverlayOrder = 100;

private:
    UiRenderer(World& world, UiSystem& ui, RenderSystem& render, ImGuiContext* context);
    void Draw();
    void DrawFrameRate(ImDrawList& list, float screenWidth) const;
    void Unhook();

    World& m_world;
    UiSystem& m_ui;
    InputSystem& m_input;
    RenderSystem& m_render;
    ImGuiContext* m_context;
    UiFonts m_fonts;
    UiTextures m_textures;
    WidgetPainter m_painter;
    HelpPanel m_help;
    int m_overlayId = 0;
    int m_observerId = 0;
    bool m_sdlBackend = false;
    bool m_glBackend = false;
};

}  // namespace sky
