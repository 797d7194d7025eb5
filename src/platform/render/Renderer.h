#pragma once
// The OpenGL side of drawing: the built-in meshes on the GPU, the shared instance buffer, the shadow map,
// the sky and the shader programs. It draws one camera's DrawList at a time and counts its draw calls.
// Only RenderSystem uses it, and only while a GL context is current.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Material.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace sky {

class Renderer {
public:
    /// Where a camera stands and what it clears.
    struct View {
        Matrix4x4 view;
        Matrix4x4 projection;
        Vector3 position;
        Vector3 forward;
        Vector3 right;
        Vector3 up;
        float tanHalfFieldOfView = 0.577f;
        float aspect = 16.0f / 9.0f;
        CameraClearFlags clearFlags = CameraClearFlags::Skybox;
        Color background;
    };
    /// The sun of this frame.
    struct Sun {
        Vector3 direction;  ///< the way the light travels (the light's forward)
        Color color;
        float intensity = 1.0f;
        bool shadows = true;
        float shadowStrength = 0.85f;
        Matrix4x4 viewProjection;  ///< the shadow map's view (ShadowBox) when `shadows`
    };

    /// Builds every GL object; null with `error` naming what failed.
    static std::unique_ptr<Renderer> Create(const GraphicsSettings& settings, std::string& error);
    ~Renderer();

    /// Starts a frame on a window of `width` × `height` pixels whose 3D scene is drawn as `scene` says: into
    /// the window itself when that is its size without multisampling, else into an offscreen SceneTarget
    /// (made anew when the format changes). Resets the draw-call count and clears the scene to black.
    void BeginFrame(int width, int height, const SceneTarget::Format& scene);
    /// Ends the 3D scene: an offscreen picture is resolved and scaled onto the window, where what draws next
    /// (the overlays) lands at the window's resolution.
    void EndScene();
    /// The size and samples per pixel the 3D scene is drawn with this frame.
    int SceneWidth() const { return m_width; }
    int SceneHeight() const { return m_height; }
    int SceneSamples() const { return m_sceneTarget ? m_sceneTarget->Samples() : 0; }
    /// Draws one camera's view: the shadow pass of `shadowCasters`, the clear, the opaque batches of `list`,
    /// the sky where they left the background, then the blended batches.
    void DrawView(const View& view, const DrawList& list, const DrawList& shadowCasters, const Sun& sun,
                  const EnvironmentSettings& environment);
    /// Whether a shadow map exists (it may be unsupported, or shadows off in the settings).
    bool HasShadowMap() const { return m_shadowMap != nullptr; }
    /// GL draw calls since BeginFrame.
    int DrawCalls() const { return m_drawCalls; }
    /// The window's pixels, RGBA, bottom row first.
    void ReadPixels(std::vector<uint8_t>& rgba) const;

private:
    struct SurfaceUniforms {
        GLint viewProjection, lightViewProjection, sunDirection, sunColor, skyTop, ground, ambientIntensity,
            cameraPosition, fogColor, fogRange, fog, unlit, shadowMap, shadowStrength, shadowTexel,
            shadowSoftness, patternShape, windowLit, glass, glow;
    };
    struct SkyUniforms {
        GLint forward, right, up, skyTop, skyHorizon, ground, sunDirection, sunColor;
    };
    /// One build of the surface shader for one kind of surface pattern (plain, window grid, stripes (the only
    /// one that discards), soft particle), with the shadow map's lookups or without.
    struct SurfaceProgram {
        std::unique_ptr<ShaderProgram> program;
        SurfaceUniforms uniforms{};
        SurfacePattern::Kind kind = SurfacePattern::Kind::None;  ///< the batches it draws
        bool shadowed = false;                                   ///< draws the shadowed batches
        SurfacePattern pattern;  ///< the pattern the program holds now
        bool viewSet = false;    ///< holds the uniforms of the view being drawn
    };

    explicit Renderer(const GraphicsSettings& settings);
    bool Build(std::string& error);
    /// Makes sure the offscreen target has `scene`'s format, or is gone when the window takes the scene.
    void PrepareSceneTarget(const SceneTarget::Format& scene);
    /// Binds what the 3D scene draws into (the offscreen target or the window) with its viewport.
    void BindScene() const;
    bool BuildSurface(SurfacePattern::Kind kind, bool shadowed, SurfaceProgram& surface, std::string& error) const;
    /// Where each batch's records start in the instance buffer.
    using BatchOffsets = std::vector<size_t>;
    /// Indices of batches in the order they are drawn.
    using BatchOrder = std::vector<size_t>;

    void UploadInstances(const DrawList& list, const DrawList& shadowCasters);
    size_t UploadBatches(const DrawList& list, size_t first, BatchOffsets& offsets);
    void DrawShadowPass(const DrawList& casters, const Matrix4x4& lightViewProjection);
    void Clear(const View& view);
    void DrawSky(const View& view, const Sun& sun, const EnvironmentSettings& environment);
    /// The view's opaque batches nearest first, its blended ones in the list's order; every program is to
    /// be given the view's uniforms again.
    void OrderBatches(const View& view, const DrawList& list);
    /// The batches of `order`, each with the build of the surface program for its pattern kind (plain, window
    /// grids, stripes, puffs) and shadowing.
    void DrawSurfaces(const View& view, const DrawList& list, const BatchOrder& order, const Sun& sun,
                      const EnvironmentSettings& environment);
    SurfaceProgram& SurfaceFor(const InstanceBatch& batch);
    void SetSurfaceUniforms(SurfaceProgram& surface, const View& view, const Sun& sun,
                            const EnvironmentSettings& environment);
    /// One instanced draw of the batch's mesh, at its coarse cut or its full one.
    void DrawMesh(const InstanceBatch& batch, size_t firstInstance, bool coarse);
    /// Sets the procedural surface of the batch's material (only when it differs from the last one set).
    void UsePattern(SurfaceProgram& surface, const Material* material);

    GraphicsSettings m_settings;
    float m_darkness = 0.0f;   ///< how far the sun has gone down this frame: 0 day .. 1 night
    bool m_shadowsThisView = false;  ///< the shadow map was drawn for the view being drawn
    int m_windowWidth = 1;
    int m_windowHeight = 1;
    int m_width = 1;   ///< the 3D scene's picture
    int m_height = 1;
    std::unique_ptr<SceneTarget> m_sceneTarget;
    SceneTarget::Format m_refusedFormat{0, 0, -1};  ///< the last format the driver refused: not asked again
    int m_drawCalls = 0;
    GLuint m_instanceBuffer = 0;
    size_t m_instanceCapacity = 0;
    GLuint m_emptyVertexArray = 0;  ///< the sky's triangle needs a bound vertex array and no attributes
    std::array<std::unique_ptr<GpuMesh>, kPrimitiveMeshCount> m_meshes;
    /// Round shapes at their coarse cut: for shadows and for what covers few pixels on screen.
    std::array<std::unique_ptr<GpuMesh>, kPrimitiveMeshCount> m_coarseMeshes;
    BatchOffsets m_viewOffsets;
    BatchOffsets m_casterOffsets;
    BatchOrder m_opaqueOrder;
    BatchOrder m_blendedOrder;
    std::unique_ptr<ShadowMap> m_shadowMap;
    static constexpr size_t kSurfacePatternKinds = 4;
    /// By SurfacePattern::Kind, each without the shadow map's lookups, then with them.
    std::array<SurfaceProgram, kSurfacePatternKinds * 2> m_surfaces;
    std::unique_ptr<ShaderProgram> m_shadow;
    std::unique_ptr<ShaderProgram> m_sky;
    GLint m_shadowLightViewProjection = -1;
    SkyUniforms m_skyUniforms{};
};

}  // namespace sky
