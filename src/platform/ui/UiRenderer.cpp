/*
 * Runs a private ImGui context that paints the UI from a render overlay. Create starts the context
 * and both back ends, then registers the overlay and an event observer; from then on the overlay
 * calls Draw, which lays the UI out, paints it and submits the result. The destructor undoes this
 * in reverse, hooks first, since the overlay holds a raw pointer to the renderer.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace sky {

namespace {

constexpr const char* kGlslVersion = "#version 330 core";

// Drawing only: no mouse, no keyboard navigation, no cursor changes, no settings file.
void ConfigureForDrawing(ImGuiIO& io) {
    // These flags keep the SDL back end from feeding mouse positions to ImGui and from changing
    // the cursor; the null file names stop ImGui writing its settings and log files.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;
    io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(World& world, UiSystem& ui, RenderSystem& render,
                                               Window& window, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ConfigureForDrawing(ImGui::GetIO());
    // The renderer owns the context before the back ends start, so the early returns below clean
    // up through the destructor, which shuts down just the back ends whose flags are set.
    std::unique_ptr<UiRenderer> renderer(new UiRenderer(world, ui, render, context));
    renderer->m_sdlBackend = ImGui_ImplSDL2_InitForOpenGL(window.SdlWindow(), window.GlContext());
    if (!renderer->m_sdlBackend) {
        error = "the Dear ImGui SDL2 back end did not start";
        return nullptr;
    }
    renderer->m_glBackend = ImGui_ImplOpenGL3_Init(kGlslVersion);
    if (!renderer->m_glBackend) {
        error = "the Dear ImGui OpenGL3 back end did not start";
        return nullptr;
    }
    renderer->m_overlayId = render.AddOverlay([r = renderer.get()] { r->Draw(); }, kOverlayOrder);
    renderer->m_observerId = world.System<InputSystem>().AddEventObserver([context](const SDL_Event& event) {
        if (event.type != SDL_WINDOWEVENT)
            return;  // keys, pointers and text belong to the game
        // The context is made current for each event, because ImGui's back ends work on whichever
        // context is current.
        ImGui::SetCurrentContext(context);
        ImGui_ImplSDL2_ProcessEvent(&event);
    });
    Log::Info(Concat("ui: drawing with Dear ImGui ", ImGui::GetVersion()));
    return renderer;
}

// The context must already be current here, as Load adds the fonts to the current context's atlas.
UiRenderer::UiRenderer(World& world, UiSystem& ui, RenderSystem& render, ImGuiContext* context)
    : m_world(world),
      m_ui(ui),
      m_input(world.System<InputSystem>()),
      m_render(render),
      m_context(context),
      m_textures(world.Settings().Root()),
      m_painter(m_fonts, m_textures),
      m_help(m_fonts, m_input) {
    m_fonts.Load();  // before the OpenGL3 back end bakes the atlas on its first frame
}

UiRenderer::~UiRenderer() {
    Unhook();
    ImGui::SetCurrentContext(m_context);
    if (m_glBackend)
        ImGui_ImplOpenGL3_Shutdown();
    if (m_sdlBackend)
        ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_context);
}

// An id of 0 means not hooked, so this does nothing after a failed Create. The address comparison
// checks that the world still holds the same subsystem before the stored reference is used.
void UiRenderer::Unhook() {
    // Either subsystem may already be gone when the world is being torn down.
    if (m_overlayId != 0 && m_world.FindSystem<RenderSystem>() == &m_render)
        m_render.RemoveOverlay(m_overlayId);
    if (m_observerId != 0 && m_world.FindSystem<InputSystem>() == &m_input)
        m_input.RemoveEventObserver(m_observerId);
    m_overlayId = 0;
    m_observerId = 0;
}

void UiRenderer::Draw() {
    ImGui::SetCurrentContext(m_context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (m_input.GetKeyDown(KeyCode::F1))
        m_help.Toggle();

    // Laid out again now: objects removed at the end of this frame must not be drawn from the input-time
    // list.
    m_ui.Layout();
    const GameObject* hovered = m_ui.HitTest(m_input.MousePosition());
    // Widgets go to the background list and the help and frame rate to the foreground list, which
    // ImGui draws later, so both stay above the widgets. Entries run bottom to top, so painting in
    // order stacks them correctly.
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    for (const UiSystem::Entry& entry : m_ui.Entries())
        m_painter.Paint(background, entry, hovered, m_ui.ShowsFocus());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    m_help.Draw(*ImGui::GetForegroundDrawList(), screen.x, screen.y, m_world.GetTime().unscaledTime);
    if (m_ui.FrameRate().IsShown())
        DrawFrameRate(*ImGui::GetForegroundDrawList(), screen.x);

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawFrameRate(ImDrawList& list, float screenWidth) const {
    // Scaled like the canvases' text so it reads the same at 720p and 4K.
    const float size = std::max(16.0f, ImGui::GetIO().DisplaySize.y / 40.0f);
    ImFont* font = m_fonts.Bold(size);
    const char* text = m_ui.FrameRate().Text();
    const float width = UiFonts::Measure(*font, text, size);
    // Right-aligned with a margin of one text height; the backing box reaches 10 pixels into it.
    const float x = screenWidth - width - size;
    const float y = size * 0.6f;
    list.AddRectFilled({x - 10.0f, y - 4.0f}, {x + width + 10.0f, y + size + 4.0f},
                       WidgetPainter::Pack({0.02f, 0.03f, 0.05f, 0.75f}), 6.0f);
    list.AddText(font, size, {x, y}, WidgetPainter::Pack({0.55f, 0.95f, 0.7f, 1.0f}), text);
}

}  // namespace sky
