#pragma once
// The renderer of a world (Present phase): draws the 3D scene from each enabled Camera by depth, then the
// overlays (the UI draws its widgets there), then writes a requested screenshot and swaps the window.
//
// Headless, and until a window is attached, it draws nothing and makes no GL call; the rest (cameras'
// projection helpers, the draw list a camera would draw, particle simulation) works the same.
//
// Setup by the app: create the Window first (Window::Create), then World, then
// `world.System<RenderSystem>().AttachWindow(window)`; destroy the world before the window (or call
// DetachWindow first), since GL objects are released while the context still exists.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/TrackedList.h"
#include "platform/scene/Subsystem.h"

namespace sky {

class Camera;
class Frustum;
class Light;
class LineRenderer;
class MannequinRenderer;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Renderer;
class Window;

class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    /// Starts drawing into the window's GL context (creates shaders, meshes, the shadow map).
    void AttachWindow(Window& window);
    /// Releases every GL object (the context must still be current) and stops drawing.
    void DetachWindow();
    Window* GetWindow() const { return m_window; }

    /// Adds a drawing hook called after the 3D scene and before the swap, lower `order` first (equal orders
    /// in the order added). Returns an id for RemoveOverlay.
    int AddOverlay(std::function<void()> draw, int order = 0);
    void RemoveOverlay(int id);

    /// Writes a PNG of the next presented frame (the 3D scene and overlays) to `path`.
    void RequestScreenshot(std::string path);
    bool HasPendingScreenshot() const { return !m_screenshotPath.empty(); }
    /// Paths of the screenshots written, and the errors of those that could not be, in request order.
    const std::vector<std::string>& ScreenshotsWritten() const { return m_screenshotsWritten; }
    const std::vector<std::string>& ScreenshotFailures() const { return m_screenshotFailures; }

    /// How far the sun of the scene has gone down: 0 by day .. 1 at dusk and night (SunDarkness), headless too.
    float Darkness() const;
    /// GL draw calls of the last presented frame (0 headless).
    int DrawCallsLastFrame() const { return m_drawCalls; }
    /// The picture size in pixels: the window's drawable size, or the configured size headless.
    int ScreenWidth() const;
    int ScreenHeight() const;
    /// The graphics section of the project settings, with defaults for absent keys and the quality in force.
    const GraphicsSettings& Settings() const { return m_settings; }

    /// What a quality preset sets while the game runs.
    struct Quality {
        int shadowMapSize = 2048;   ///< texels [256, 8192]
        int shadowFilterTaps = 3;   ///< 2 or 3 per side
        float drawDistance = 0.0f;  ///< metres cameras draw at most; 0: each camera's far plane
        int msaa = 0;               ///< samples per pixel of the 3D scene [0, 16]; 0 off
    };
    /// Puts `quality` in force from the next frame; the GL side is rebuilt when the shadow map changes,
    /// the scene's offscreen picture when the multisampling does.
    void SetQuality(const Quality& quality);
    /// `preset` as this machine's renderer can afford it (GraphicsSettings::AffordOn): a preset's
    /// multisampling and large shadow map would cost a CPU rasteriser several times the frame.
    Quality Affordable(const Quality& preset) const;
    /// The quality of the graphics settings as adapted to the machine (what "auto" means).
    const Quality& ConfiguredQuality() const { return m_configuredQuality; }
    /// Metres cameras draw at most (0: their own far plane).
    float DrawDistance() const { return m_drawDistance; }

    /// The share of the window's resolution the 3D scene is drawn at, [0.5, 1] (clamped): below 1 the scene
    /// is drawn smaller and scaled up onto the window, while the overlays (the UI) keep the full resolution.
    void SetRenderScale(float scale);
    float RenderScale() const { return m_renderScale; }
    /// The size of the 3D scene's picture for the window's present size and the render scale.
    int SceneWidth() const;
    int SceneHeight() const;
    /// Samples per pixel the 3D scene was last drawn with (what the driver gave; 0 headless or off).
    int SceneSamplesLastFrame() const;

    /// Fills `out` with what `camera` sees this frame: the enabled renderers and mannequins whose bounds
    /// touch its view, every line and particle; those that receive shadows and touch `shadowReach` (the part
    /// of the view the sun's shadow map covers this frame, if any) in shadowed batches.
    void BuildDrawList(const Camera& camera, DrawList& out,
                       const std::optional<ShadowBox::Reach>& shadowReach = {}) const;
    /// Fills `out` with the enabled shadow-casting renderers, mannequins and lines inside the sun's view box
    /// `sunBox` (from its view-projection).
    void BuildShadowCasterList(const Frustum& sunBox, DrawList& out) const;
    /// The enabled camera drawn last, over the others (the highest depth; of equals, the latest enabled): what
    /// the player sees. Null when no camera is enabled.
    Camera* TopCamera() const;
    /// The environment in force: the first enabled RenderSettings, else the graphics settings'.
    const EnvironmentSettings& Environment() const;

    void Present() override;

    // Registration, called by the components from OnEnable / OnDisable.
    void Track(Camera& camera);
    void Untrack(Camera& camera);
    void Track(MeshRenderer& renderer);
    void Untrack(MeshRenderer& renderer);
    void Track(MannequinRenderer& renderer);
    void Untrack(MannequinRenderer& renderer);
    void Track(LineRenderer& renderer);
    void Untrack(LineRenderer& renderer);
    void Track(ParticleSystem& system);
    void Untrack(ParticleSystem& system);
    void Track(Light& light);
    void Untrack(Light& light);
    void Track(RenderSettings& settings);
    void Untrack(RenderSettings& settings);

private:
    struct Overlay {
        int id;
        int order;
        std::function<void()> draw;
    };

    void DrawCameras();
    void BuildDrawList(const Camera& camera, const Frustum& view,
                       const std::optional<ShadowBox::Reach>& shadowReach, DrawList& out) const;
    float Aspect() const;
    /// The camera's projection with its far plane pulled in to the draw distance.
    Matrix4x4 ProjectionOf(const Camera& camera, float aspect) const;
    void WriteScreenshot();

    GraphicsSettings m_settings;
    float m_drawDistance = 0.0f;
    float m_renderScale = 1.0f;
    Quality m_configuredQuality;
    Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<Overlay> m_overlays;
    int m_nextOverlayId = 1;
    std::string m_screenshotPath;
    std::vector<std::string> m_screenshotsWritten;
    std::vector<std::string> m_screenshotFailures;
    int m_drawCalls = 0;

    TrackedList<Camera> m_cameras;
    TrackedList<MeshRenderer> m_meshRenderers;
    TrackedList<MannequinRenderer> m_mannequins;
    TrackedList<LineRenderer> m_lines;
    TrackedList<ParticleSystem> m_particles;
    TrackedList<Light> m_lights;
    TrackedList<RenderSettings> m_renderSettings;

    // Reused every frame so drawing does not allocate.
    std::vector<Camera*> m_sortedCameras;
    DrawList m_drawList;
    DrawList m_shadowCasters;
    std::vector<uint8_t> m_screenshotPixels;
};

}  // namespace sky
