/*
 * Turns the cameras, renderers and lights of a world into frames. Components join per-type lists
 * through Track and leave through Untrack. Present walks the enabled cameras in depth order,
 * builds a shadow caster list and a draw list for each, and passes both to the Renderer; overlays,
 * a requested screenshot and the buffer swap follow. The Renderer is created in AttachWindow, and
 * without one Present does nothing, while draw lists, sizes and the environment can still be
 * queried from the settings.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SmallSort.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/render/ShadowBox.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr const char* kSettingsFile = "content/settings/project.json";
constexpr float kMinRenderScale = 0.5f;  // below half the resolution the picture turns to mush

/// The sun of this frame: the first enabled Light, else the graphics settings' default sun.
Renderer::Sun FrameSun(const Light* light, const GraphicsSettings& settings) {
    if (light) {
        // The light and the graphics settings must both allow shadows; either one turns them off.
        return {light->GetTransform().Forward(), light->GetColor(), light->Intensity(),
                light->Shadows() && settings.shadows, light->ShadowStrength()};
    }
    return {Quaternion::Euler(settings.sunRotation) * Vector3::Forward(), settings.sunColor,
            settings.sunIntensity, settings.shadows, 0.85f};
}

/// Whether a renderer's box would cover less than a pixel or two seen from the view: a lamp arm or a roof box
/// a street's length away is lost in the fog anyway, and drawing it costs its triangles all the same.
bool TooSmallToSee(const Bounds& bounds, const DetailView& view) {
    constexpr float kSmallestPixels = 2.0f;
    // The box's diagonal stands for its size, which covers size × pixelsPerMetre / distance
    // pixels. Multiplying the distance across avoids dividing by zero when the eye is at the box's
    // centre. At 935 pixels per metre (1080 lines, 60° field of view) a 0.2 m diagonal is dropped
    // beyond about 93.5 m.
    const float size = 2.0f * bounds.extents.Magnitude();
    return size * view.pixelsPerMetre < kSmallestPixels * (bounds.centre - view.eye).Magnitude();
}

}  // namespace

RenderSystem::RenderSystem(World& world) : Subsystem(world) {
    std::string error;
    if (!GraphicsSettings::FromSection(world.Settings().Section("graphics"), kSettingsFile, m_settings,
                                       error)) {
        Log::Error(Concat(error, "; using the default graphics settings"));
    }
    // The 0 is the draw distance, which ProjectionOf takes as no limit.
    m_configuredQuality = {m_settings.shadowMapSize, m_settings.shadowFilterTaps, 0.0f, m_settings.msaa};
}

// Defined here because destroying m_renderer needs the complete Renderer type.
RenderSystem::~RenderSystem() = default;

void RenderSystem::AttachWindow(Window& window) {
    if (GetWorld().Options().headless) {
        Log::Warning("render: a window was attached to a headless world; it stays unused");
        return;
    }
    if (m_settings.AdaptTo(window.RendererName())) {
        Log::Info(Concat("render: ", window.RendererName(),
                         " rasterises on the CPU: ", m_settings.shadowMapSize, " texel shadow map, ",
                         m_settings.shadowFilterTaps, " x ", m_settings.shadowFilterTaps, " shadow filter, ",
                         m_settings.msaa, " samples per pixel (set graphics/msaa to keep more)"));
        // AdaptTo has just changed m_settings, so the quality recorded by the constructor is out
        // of date.
        m_configuredQuality = {m_settings.shadowMapSize, m_settings.shadowFilterTaps, 0.0f, m_settings.msaa};
    }
    std::string error;
    m_renderer = Renderer::Create(m_settings, error);
    if (!m_renderer) {
        Log::Error(Concat(error, "; nothing will be drawn"));
        return;
    }
    // Set last, so a failed first attach leaves ScreenWidth and ScreenHeight on the configured
    // size.
    m_window = &window;
}

void RenderSystem::SetQuality(const Quality& quality) {
    m_drawDistance = std::max(quality.drawDistance, 0.0f);
    // Stored before the early return below because Present passes it to BeginFrame each frame, so
    // a change of msaa alone needs no new Renderer.
    m_settings.msaa = std::clamp(quality.msaa, 0, 16);  // the scene target follows on the next frame
    const int size = std::clamp(quality.shadowMapSize, 256, 8192);
    const int taps = std::clamp(quality.shadowFilterTaps, 2, 3);
    if (size == m_settings.shadowMapSize && taps == m_settings.shadowFilterTaps)
        return;
    m_settings.shadowMapSize = size;
    m_settings.shadowFilterTaps = taps;
    if (!m_renderer)
        return;
    std::string error;
    // Built while the old Renderer still exists, so a failure leaves something to draw with.
    std::unique_ptr<Renderer> rebuilt = Renderer::Create(m_settings, error);
    if (!rebuilt) {
        Log::Error(Concat(error, "; keeping the renderer as it was"));
        return;
    }
    m_renderer = std::move(rebuilt);
}

RenderSystem::Quality RenderSystem::Affordable(const Quality& preset) const {
    Quality quality = preset;
    // Limits depend on the attached window's renderer name, so without a window the preset comes
    // back unchanged. Draw distance and filter taps are passed through in either case.
    if (m_window)
        GraphicsSettings::AffordOn(m_window->RendererName(), quality.msaa, quality.shadowMapSize);
    return quality;
}

void RenderSystem::SetRenderScale(float scale) {
    // std::clamp would let NaN through, since its comparisons are all false, so non-finite values
    // become full scale first.
    m_renderScale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

int RenderSystem::SceneWidth() const {
    // Rounded to the nearest pixel and kept at 1 or more: 1281 pixels at scale 0.5 give 641, and a
    // zero-sized window still gives a valid target.
    return std::max(static_cast<int>(std::lround(static_cast<float>(ScreenWidth()) * m_renderScale)), 1);
}

int RenderSystem::SceneHeight() const {
    return std::max(static_cast<int>(std::lround(static_cast<float>(ScreenHeight()) * m_renderScale)), 1);
}

int RenderSystem::SceneSamplesLastFrame() const {
    return m_renderer ? m_renderer->SceneSamples() : 0;
}

Matrix4x4 RenderSystem::ProjectionOf(const Camera& camera, float aspect) const {
    if (m_drawDistance <= 0.0f || camera.FarClipPlane() <= m_drawDistance)
        return camera.ProjectionMatrix(aspect);
    // The cap only ever brings the far plane nearer. Twice the near distance is the floor, so the
    // range cannot collapse: with near 0.3 and far 1000, a draw distance of 200 gives 200, and one
    // of 0.1 gives 0.6.
    const float farPlane = std::max(m_drawDistance, camera.NearClipPlane() * 2.0f);
    return Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClipPlane(), farPlane);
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
    // One path is held at a time: a second request before the next Present replaces the first.
    m_screenshotPath = std::move(path);
}

int RenderSystem::ScreenWidth() const {
    return m_window ? m_window->DrawableWidth() : m_settings.width;
}

int RenderSystem::ScreenHeight() const {
    return m_window ? m_window->DrawableHeight() : m_settings.height;
}

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& out,
                                 const std::optional<ShadowBox::Reach>& shadowReach) const {
    // Culls with the camera's own far plane; the draw distance that DrawCameras applies through
    // ProjectionOf plays no part here. It works without a window, as Aspect then uses the
    // configured size.
    const Frustum view(camera.ProjectionMatrix(Aspect()) * camera.ViewMatrix());
    BuildDrawList(camera, view, shadowReach, out);
}

void RenderSystem::BuildDrawList(const Camera& camera, const Frustum& view,
                                 const std::optional<ShadowBox::Reach>& shadowReach, DrawList& out) const {
    out.Clear();
    out.SetShadowReach(shadowReach);
    const float tanHalfFieldOfView = std::tan(camera.FieldOfView() * Mathf::kDeg2Rad * 0.5f);
    // Pixels covered by one metre at a distance of one metre. It uses the scaled scene height, so
    // a render scale of 0.5 halves the distance at which small meshes are dropped. The lower bound
    // on the tangent prevents a division by zero.
    const DetailView detail{camera.GetTransform().Position(),
                            static_cast<float>(SceneHeight()) / (2.0f * std::max(tanHalfFieldOfView, 1e-3f))};
    out.SetDetailView(detail);
    m_meshRenderers.ForEach([&out, &view, &detail](const MeshRenderer& renderer) {
        if (renderer.IsActiveAndEnabled() && view.Intersects(renderer.WorldBounds()) &&
            !TooSmallToSee(renderer.WorldBounds(), detail))
            renderer.AppendTo(out);
    });
    // Mannequins are culled by the view but not by size; lines and particle systems below are
    // appended with no box test.
    m_mannequins.ForEach([&out, &view](const MannequinRenderer& renderer) {
        if (renderer.IsActiveAndEnabled() && view.Intersects(renderer.WorldBounds()))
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

float RenderSystem::Darkness() const {
    // Uses the same sun choice as DrawCameras, so the answer matches the light in the picture.
    return SunDarkness(FrameSun(m_lights.First(), m_settings).direction);
}

// Culls against the sun's box instead of the camera's view, because an object off screen can still
// throw a shadow into it. Particle systems are left out; they append their instances with shadow
// casting off.
void RenderSystem::BuildShadowCasterList(const Frustum& sunBox, DrawList& out) const {
    out.Clear();
    out.SetDetailView({});  // every round shape at its coarse cut
    m_meshRenderers.ForEach([&out, &sunBox](const MeshRenderer& renderer) {
        if (renderer.IsActiveAndEnabled() && renderer.CastShadows() &&
            sunBox.Intersects(renderer.WorldBounds()))
            renderer.AppendTo(out);
    });
    m_mannequins.ForEach([&out, &sunBox](const MannequinRenderer& renderer) {
        if (renderer.IsActiveAndEnabled() && renderer.CastShadows() &&
            sunBox.Intersects(renderer.WorldBounds()))
            renderer.AppendTo(out);
    });
    m_lines.ForEach([&out](const LineRenderer& renderer) {
        if (renderer.IsActiveAndEnabled())
            renderer.AppendTo(out);
    });
}

float RenderSystem::Aspect() const {
    // A height of 0 counts as 1 to avoid dividing by zero.
    return static_cast<float>(ScreenWidth()) / static_cast<float>(std::max(ScreenHeight(), 1));
}

const EnvironmentSettings& RenderSystem::Environment() const {
    const RenderSettings* scene = m_renderSettings.First();
    return scene ? scene->Environment() : m_settings.environment;
}

Camera* RenderSystem::TopCamera() const {
    Camera* top = nullptr;
    m_cameras.ForEach([&top](Camera& camera) {
        // With >= the last of several cameras at equal depth wins, which agrees with DrawCameras,
        // where the last one drawn ends up on top.
        if (camera.IsActiveAndEnabled() && (!top || camera.Depth() >= top->Depth()))
            top = &camera;
    });
    return top;
}

// Each Track needs its matching Untrack, as components do in OnEnable and OnDisable. The walks
// over cameras and renderers still check IsActiveAndEnabled themselves.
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
    m_renderer->BeginFrame(ScreenWidth(), ScreenHeight(), {SceneWidth(), SceneHeight(), m_settings.msaa});
    DrawCameras();
    // The scene must be finished before the overlays run, so that they land on top of it.
    m_renderer->EndScene();
    for (const Overlay& overlay : m_overlays)
        overlay.draw();
    m_drawCalls = m_renderer->DrawCalls();
    // Read before the swap, because a back buffer's contents cannot be relied on afterwards.
    if (!m_screenshotPath.empty())
        WriteScreenshot();
    // m_window needs no check: AttachWindow sets it once the Renderer exists, and DetachWindow
    // clears both.
    m_window->SwapBuffers();
}

void RenderSystem::DrawCameras() {
    m_sortedCameras.clear();
    m_cameras.ForEach([this](Camera& camera) {
        if (camera.IsActiveAndEnabled())
            m_sortedCameras.push_back(&camera);
    });
    // Lower depths draw first and higher ones over them; the stable sort keeps equal depths in
    // list order from frame to frame.
    StableSortSmall(m_sortedCameras, [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });

    // A copy that can be changed, since each camera below writes its own shadow projection into
    // it.
    Renderer::Sun sun = FrameSun(m_lights.First(), m_settings);
    const EnvironmentSettings& environment = Environment();
    const float aspect = Aspect();

    for (const Camera* camera : m_sortedCameras) {
        const Transform& transform = camera->GetTransform();
        Renderer::View view;
        view.view = camera->ViewMatrix();
        view.projection = ProjectionOf(*camera, aspect);
        view.position = transform.Position();
        view.forward = transform.Forward();
        view.right = transform.Right();
        view.up = transform.Up();
        view.tanHalfFieldOfView = std::tan(camera->FieldOfView() * Mathf::kDeg2Rad * 0.5f);
        view.aspect = aspect;
        view.clearFlags = camera->ClearFlags();
        view.background = camera->BackgroundColor();
        std::optional<ShadowBox::Reach> shadowReach;
        if (sun.shadows && m_renderer->HasShadowMap()) {
            const ShadowBox::ViewShape shape{view.position, view.forward, view.tanHalfFieldOfView, aspect};
            // The shadow box is fitted to this camera's view, so the caster list has to be rebuilt
            // for each camera.
            sun.viewProjection = ShadowBox::ViewProjection(shape, sun.direction, m_settings.shadowDistance,
                                                           m_settings.shadowMapSize);
            shadowReach = ShadowBox::ReachOf(shape, m_settings.shadowDistance);
            BuildShadowCasterList(Frustum(sun.viewProjection), m_shadowCasters);
        } else {
            // Otherwise DrawView would receive the casters left by an earlier camera or frame.
            m_shadowCasters.Clear();
        }
        // Built from view.projection, so objects beyond the capped far plane are culled as well.
        BuildDrawList(*camera, Frustum(view.projection * view.view), shadowReach, m_drawList);
        // Near surfaces drawn first let the depth test reject hidden pixels behind them before
        // they are shaded.
        m_drawList.SortOpaqueFrontToBack(view.position);
        m_renderer->DrawView(view, m_drawList, m_shadowCasters, sun, environment);
    }
}

void RenderSystem::WriteScreenshot() {
    m_renderer->ReadPixels(m_screenshotPixels);
    std::string error;
    if (ScreenshotWriter::WritePng(m_screenshotPath, ScreenWidth(), ScreenHeight(), m_screenshotPixels,
                                   error)) {
        Log::Info(Concat("render: wrote screenshot ", m_screenshotPath, " (", ScreenWidth(), "x",
                         ScreenHeight(), ")"));
        m_screenshotsWritten.push_back(m_screenshotPath);
    } else {
        Log::Error(error);
        m_screenshotFailures.push_back(error);
    }
    // Cleared after a failure too, so one request makes one attempt instead of retrying every
    // frame.
    m_screenshotPath.clear();
}

}  // namespace sky
