#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr const char* kSettingsFile = "content/settings/project.json";

}  // namespace

RenderSystem::RenderSystem(World& world) : Subsystem(world) {
    std::string error;
    if (!GraphicsSettings::FromSection(world.Settings().Section("graphics"), kSettingsFile, m_settings,
                                       error)) {
        Log::Error(Concat(error, "; using the default graphics settings"));
    }
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::AttachWindow(Window& window) {
    if (GetWorld().Options().headless) {
        Log::Warning("render: a window was attached to a headless world; it stays unused");
        return;
    }
    std::string error;
    m_renderer = Renderer::Create(m_settings, error);
    if (!m_renderer) {
        Log::Error(Concat(error, "; nothing will be drawn"));
        return;
    }
    m_window = &window;
}

void RenderSystem::DetachWindow() {
    m_renderer.reset();
    m_window = nullptr;
}

int RenderSystem::AddOverlay(std::function<void()> draw, int order) {
    const int id = m_nextOverlayId++;
    // Keep the list ordered now so Present only walks it.
    const auto position =
        std::upper_bound(m_overlays.begin(), m_overlays.end(), order,
                         [](int value, const Overlay& overlay) { return value < overlay.order; });
    m_overlays.insert(position, {id, order, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(m_overlays, [id](const Overlay& overlay) { return overlay.id == id; });
}

void RenderSystem::RequestScreenshot(std::string path) {
    if (!m_renderer) {
        Log::Warning(
            Concat("render: screenshot \"", path, "\" not taken: nothing is drawn without a window"));
        return;
    }
    m_screenshotPath = std::move(path);
}

int RenderSystem::ScreenWidth() const {
    return m_window ? m_window->DrawableWidth() : m_settings.width;
}

int RenderSystem::ScreenHeight() const {
    return m_window ? m_window->DrawableHeight() : m_settings.height;
}

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& out) const {
    out.Clear();
    m_meshRenderers.ForEach([&out](const MeshRenderer& renderer) {
        if (renderer.IsActiveAndEnabled())
            renderer.AppendTo(out);
    });
    m_mannequins.ForEach([&out](const MannequinRenderer& renderer) {
        if (renderer.IsActiveAndEnabled())
            renderer.AppendTo(out);
    });
    m_lines.ForEach([&out](const LineRenderer& renderer) {
        if (renderer.IsActiveAndEnabled())
            renderer.AppendTo(out);
    });
    const Quaternion facing = camera.GetTransform().Rotation();
    m_particles.ForEach([&out, &facing](const ParticleSystem& system) {
        if (system.IsActiveAndEnabled())
            system.AppendTo(out, facing);
    });
}

const EnvironmentSettings& RenderSystem::Environment() const {
    const RenderSettings* scene = m_renderSettings.First();
    return scene ? scene->Environment() : m_settings.environment;
}

void RenderSystem::Track(Camera& camera) {
    m_cameras.Add(camera);
}

void RenderSystem::Untrack(Camera& camera) {
    m_cameras.Remove(camera);
}

void RenderSystem::Track(MeshRenderer& renderer) {
    m_meshRenderers.Add(renderer);
}

void RenderSystem::Untrack(MeshRenderer& renderer) {
    m_meshRenderers.Remove(renderer);
}

void RenderSystem::Track(MannequinRenderer& renderer) {
    m_mannequins.Add(renderer);
}

void RenderSystem::Untrack(MannequinRenderer& renderer) {
    m_mannequins.Remove(renderer);
}

void RenderSystem::Track(LineRenderer& renderer) {
    m_lines.Add(renderer);
}

void RenderSystem::Untrack(LineRenderer& renderer) {
    m_lines.Remove(renderer);
}

void RenderSystem::Track(ParticleSystem& system) {
    m_particles.Add(system);
}

void RenderSystem::Untrack(ParticleSystem& system) {
    m_particles.Remove(system);
}

void RenderSystem::Track(Light& light) {
    m_lights.Add(light);
}

void RenderSystem::Untrack(Light& light) {
    m_lights.Remove(light);
}

void RenderSystem::Track(RenderSettings& settings) {
    m_renderSettings.Add(settings);
}

void RenderSystem::Untrack(RenderSettings& settings) {
    m_renderSettings.Remove(settings);
}

void RenderSystem::Present() {
    if (!m_renderer)
        return;
    m_renderer->BeginFrame(ScreenWidth(), ScreenHeight());
    DrawCameras();
    for (const Overlay& overlay : m_overlays)
        overlay.draw();
    m_drawCalls = m_renderer->DrawCalls();
    if (!m_screenshotPath.empty())
        WriteScreenshot();
    m_window->SwapBuffers();
}

void RenderSystem::DrawCameras() {
    m_sortedCameras.clear();
    m_cameras.ForEach([this](Camera& camera) {
        if (camera.IsActiveAndEnabled())
            m_sortedCameras.push_back(&camera);
    });
    std::stable_sort(m_sortedCameras.begin(), m_sortedCameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });

    Renderer::Sun sun;
    const Light* light = m_lights.First();
    if (light) {
        sun = {light->GetTransform().Forward(), light->GetColor(), light->Intensity(),
               light->Shadows() && m_settings.shadows, light->ShadowStrength()};
    } else {
        sun = {Quaternion::Euler(m_settings.sunRotation) * Vector3::Forward(), m_settings.sunColor,
               m_settings.sunIntensity, m_settings.shadows, 0.85f};
    }
    const EnvironmentSettings& environment = Environment();
    const float aspect = static_cast<float>(ScreenWidth()) / static_cast<float>(std::max(ScreenHeight(), 1));

    for (const Camera* camera : m_sortedCameras) {
        BuildDrawList(*camera, m_drawList);
        const Transform& transform = camera->GetTransform();
        Renderer::View view;
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix(aspect);
        view.position = transform.Position();
        view.forward = transform.Forward();
        view.right = transform.Right();
        view.up = transform.Up();
        view.tanHalfFieldOfView = std::tan(camera->FieldOfView() * Mathf::kDeg2Rad * 0.5f);
        view.aspect = aspect;
        view.clearFlags = camera->ClearFlags();
        view.background = camera->BackgroundColor();
        m_renderer->DrawView(view, m_drawList, sun, environment);
    }
}

void RenderSystem::WriteScreenshot() {
    m_renderer->ReadPixels(m_screenshotPixels);
    std::string error;
    if (ScreenshotWriter::WritePng(m_screenshotPath, ScreenWidth(), ScreenHeight(), m_screenshotPixels,
                                   error)) {
        Log::Info(Concat("render: wrote screenshot ", m_screenshotPath, " (", ScreenWidth(), "x",
                         ScreenHeight(), ")"));
    } else {
        Log::Error(error);
    }
    m_screenshotPath.clear();
}

}  // namespace sky
