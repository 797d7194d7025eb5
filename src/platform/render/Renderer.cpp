/*
 * Turns batches of instances into OpenGL calls, one camera at a time. Create builds the programs,
 * meshes and shadow map; a frame then runs BeginFrame, DrawView per camera and EndScene, with
 * ReadPixels after that if the picture is wanted. Within a view the instances go into one shared
 * buffer, the sun's depth pass may follow, and the batches are drawn from the offsets recorded
 * during the upload. Each surface program remembers the view and pattern it holds, which saves
 * uniform calls. Depth, blend and cull settings are global GL state, so the steps depend on what
 * earlier ones leave set.
 */
#include <epoxy/gl.h>

#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/ShaderSources.h"

namespace sky {

namespace {

constexpr GLenum kShadowTextureUnit = GL_TEXTURE0;

// Approximates display-to-linear conversion with a 2.2 power: 0.5 becomes about 0.218. Negative
// input is raised to 0 first, since pow of a negative base with a fractional exponent gives NaN.
float ToLinear(float c) {
    return std::pow(std::max(c, 0.0f), 2.2f);
}

// The scale multiplies after the conversion, so an intensity of 2 doubles the linear light instead
// of being bent by the power curve.
void SetLinearColor(GLint location, const Color& c, float scale = 1.0f) {
    glUniform3f(location, ToLinear(c.r) * scale, ToLinear(c.g) * scale, ToLinear(c.b) * scale);
}

// Passes the colour through unconverted, for the sky program; the surface programs get theirs
// through SetLinearColor.
void SetDisplayColor(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

void SetVector(GLint location, const Vector3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// When Build fails, the half-built renderer is destroyed here, so the destructor must cope with
// objects that were never created. The context must be current for that path too.
std::unique_ptr<Renderer> Renderer::Create(const GraphicsSettings& settings, std::string& error) {
    std::unique_ptr<Renderer> renderer(new Renderer(settings));
    if (!renderer->Build(error))
        return nullptr;
    return renderer;
}

Renderer::Renderer(const GraphicsSettings& settings) : m_settings(settings) {}

// The meshes go before the instance buffer they were built on. A name still 0 after a failed Build
// is harmless, as GL ignores 0 in both delete calls.
Renderer::~Renderer() {
    m_meshes = {};
    m_coarseMeshes = {};
    glDeleteBuffers(1, &m_instanceBuffer);
    glDeleteVertexArrays(1, &m_emptyVertexArray);
}

bool Renderer::Build(std::string& error) {
    // Even slots hold the build without shadow lookups and odd slots the one with them: slot 5 is
    // kind 2, shadowed. SurfaceFor computes the same index, so the two must change together.
    for (size_t i = 0; i < m_surfaces.size(); ++i) {
        const auto kind = static_cast<SurfacePattern::Kind>(i / 2);
        if (!BuildSurface(kind, i % 2 == 1, m_surfaces[i], error))
            return false;
    }
    m_shadow =
        std::make_unique<ShaderProgram>("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!m_shadow->IsValid())
        return false;
    m_sky = std::make_unique<ShaderProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!m_sky->IsValid())
        return false;

    m_shadowLightViewProjection = m_shadow->Location("uLightViewProjection");
    const ShaderProgram& k = *m_sky;
    m_skyUniforms = {k.Location("uForward"),      k.Location("uRight"),      k.Location("uUp"),
                     k.Location("uSkyTop"),       k.Location("uSkyHorizon"), k.Location("uGround"),
                     k.Location("uSunDirection"), k.Location("uSunColor")};

    // Has to exist before the loop, because each mesh is constructed with this buffer's name.
    glGenBuffers(1, &m_instanceBuffer);
    for (int mesh = 0; mesh < kPrimitiveMeshCount; ++mesh) {
        const auto shape = static_cast<PrimitiveMesh>(mesh);
        m_meshes[static_cast<size_t>(mesh)] =
            std::make_unique<GpuMesh>(MeshData::Build(shape), m_instanceBuffer);
        m_coarseMeshes[static_cast<size_t>(mesh)] =
            std::make_unique<GpuMesh>(MeshData::Build(shape, MeshDetail::Coarse), m_instanceBuffer);
    }
    glGenVertexArrays(1, &m_emptyVertexArray);

    // Missing shadows are not an error: the pointer stays null, DrawView then skips the shadow
    // pass, and SurfaceFor picks the unshadowed programs.
    if (m_settings.shadows) {
        m_shadowMap = std::make_unique<ShadowMap>(m_settings.shadowMapSize);
        if (!m_shadowMap->IsValid()) {
            Log::Warning(Concat("render: a ", m_settings.shadowMapSize,
                                " texel shadow map is not supported here; drawing without shadows"));
            m_shadowMap.reset();
        }
    }
    // Catches a GL error raised by the calls above that did not report failure themselves; the
    // code goes into the message in hexadecimal.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = Concat("render: OpenGL error 0x", std::hex, status, " while creating the renderer");
        return false;
    }
    return true;
}

bool Renderer::BuildSurface(SurfacePattern::Kind kind, bool shadowed, SurfaceProgram& surface,
                            std::string& error) const {
    // Indexed by the pattern kind, so the order must follow the enum; the assertion checks only
    // the count.
    static constexpr const char* kNames[] = {"plain surface", "window grid surface", "striped surface",
                                             "soft particle surface"};
    static_assert(std::size(kNames) == kSurfacePatternKinds);
    // The filter size is a constant of the program so its loops unroll; 0 leaves the lookups out.
    const int taps = shadowed ? m_settings.shadowFilterTaps : 0;
    // The defines must come after the header and before the shared body that reads them. With 3
    // taps, kind 1 shadowed gets SHADOW_TAPS 3 and PATTERN 1; its unshadowed twin gets SHADOW_TAPS
    // 0.
    const std::string fragment =
        Concat(shaders::kSurfaceFragmentHeader, "#define SHADOW_TAPS ", taps,
               "\n#define PATTERN ", static_cast<int>(kind), "\n", shaders::kSurfaceFragment);
    surface.kind = kind;
    surface.shadowed = shadowed;
    const std::string name = Concat(kNames[static_cast<size_t>(kind)], shadowed ? " (shadowed)" : "");
    surface.program = std::make_unique<ShaderProgram>(name, shaders::kSurfaceVertex, fragment.c_str(), error);
    if (!surface.program->IsValid())
        return false;
    const ShaderProgram& s = *surface.program;
    // Filled by position, in the order SurfaceUniforms declares its fields. They are all GLint, so
    // a swapped pair compiles and sends values to the wrong uniform.
    surface.uniforms = {s.Location("uViewProjection"),  s.Location("uLightViewProjection"),
                        s.Location("uSunDirection"),    s.Location("uSunColor"),
                        s.Location("uSkyTop"),          s.Location("uGround"),
                        s.Location("uAmbientIntensity"), s.Location("uCameraPosition"),
                        s.Location("uFogColor"),        s.Location("uFogRange"),
                        s.Location("uFog"),             s.Location("uUnlit"),
                        s.Location("uShadowMap"),
                        s.Location("uShadowStrength"),  s.Location("uShadowTexel"),
                        s.Location("uShadowSoftness"),
                        s.Location("uPatternShape"),    s.Location("uWindowLit"),
                        s.Location("uGlass"),           s.Location("uGlow")};
    return true;
}

void Renderer::BeginFrame(int width, int height, const SceneTarget::Format& scene) {
    // A window reported with zero size is treated as one pixel, which keeps later sizes positive.
    m_windowWidth = std::max(width, 1);
    m_windowHeight = std::max(height, 1);
    m_drawCalls = 0;
    PrepareSceneTarget(scene);
    m_width = m_sceneTarget ? m_sceneTarget->Width() : m_windowWidth;
    m_height = m_sceneTarget ? m_sceneTarget->Height() : m_windowHeight;
    BindScene();
    // glClear obeys the depth mask, so with writes off the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::PrepareSceneTarget(const SceneTarget::Format& scene) {
    const bool windowTakesIt = scene.width == m_windowWidth && scene.height == m_windowHeight && scene.samples == 0;
    // A refused format is not tried again on later frames; the scene goes straight to the window.
    // Only the latest refusal is remembered.
    if (windowTakesIt || scene == m_refusedFormat) {
        m_sceneTarget.reset();
        return;
    }
    // Compares with the format asked for, not the samples obtained: a driver that grants fewer
    // would otherwise cause a rebuild every frame.
    if (m_sceneTarget && m_sceneTarget->Requested() == scene)
        return;
    std::string error;
    m_sceneTarget = SceneTarget::Create(scene, error);
    if (!m_sceneTarget) {
        Log::Error(Concat(error, "; drawing the scene at the window's size without multisampling"));
        m_refusedFormat = scene;
    }
}

void Renderer::BindScene() const {
    if (m_sceneTarget) {
        m_sceneTarget->Bind();
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_windowWidth, m_windowHeight);
}

void Renderer::EndScene() {
    // Without an offscreen target the scene was drawn in the window already, so nothing is left to
    // copy.
    if (m_sceneTarget)
        m_sceneTarget->PresentTo(m_windowWidth, m_windowHeight);
}

void Renderer::DrawView(const View& view, const DrawList& list, const DrawList& shadowCasters, const Sun& sun,
                        const EnvironmentSettings& environment) {
    // Both lists are uploaded before anything is drawn, since the shadow pass and the surfaces
    // read the same buffer.
    UploadInstances(list, shadowCasters);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);

    // Shadow pass: depth of every shadow caster as the sun sees it.
    m_shadowsThisView = m_shadowMap && sun.shadows;
    if (m_shadowsThisView)
        DrawShadowPass(shadowCasters, sun.viewProjection);

    // The camera's picture: clear, opaque surfaces, the sky behind them, then blended surfaces without
    // depth writes.
    BindScene();
    Clear(view);
    // The view mirrors z, which turns the meshes' outward winding clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    OrderBatches(view, list);
    DrawSurfaces(view, list, m_opaqueOrder, sun, environment);
    // The sky comes before the blended surfaces because those write no depth: drawn after them, it
    // would pass the depth test and paint over them.
    if (view.clearFlags == CameraClearFlags::Skybox)
        DrawSky(view, sun, environment);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against opaque depth, but do not hide one another, and
    // with culling off both their sides show.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawSurfaces(view, list, m_blendedOrder, sun, environment);
    // Restored for the next camera, whose depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::OrderBatches(const View& view, const DrawList& list) {
    m_opaqueOrder.clear();
    m_blendedOrder.clear();
    const std::vector<InstanceBatch>& batches = list.Batches();
    for (size_t i = 0; i < batches.size(); ++i) {
        // Dropping empty batches here also protects the sort below, which reads the first instance
        // of each opaque batch.
        if (!batches[i].instances.empty())
            (batches[i].key.blended ? m_blendedOrder : m_opaqueOrder).push_back(i);
    }
    // A rasteriser that tests depth before it shades skips what is already hidden: drawn nearest batch first
    // (by its first instance, its nearest once the list is sorted), the facades and sidewalks near the eye
    // hide the street under them and the city behind before those are shaded.
    const auto nearest = [&](size_t batch) {
        // Squared distance sorts the same as distance and saves the root: 3 and 4 metres compare
        // as 9 and 16.
        return (batches[batch].instances.front().model.GetPosition() - view.position).SqrMagnitude();
    };
    std::sort(m_opaqueOrder.begin(), m_opaqueOrder.end(),
              [&](size_t a, size_t b) { return nearest(a) < nearest(b); });
    // Forces each program to receive this view's uniforms on its first use; the opaque and blended
    // passes then share them.
    for (SurfaceProgram& surface : m_surfaces)
        surface.viewSet = false;
}

void Renderer::DrawSurfaces(const View& view, const DrawList& list, const BatchOrder& order, const Sun& sun,
                            const EnvironmentSettings& environment) {
    // Starts null on each call because the sky pass may have bound its own program in between.
    // Uniform calls act on the bound program, so Use has to come before any of them.
    const SurfaceProgram* current = nullptr;
    for (const size_t i : order) {
        const InstanceBatch& batch = list.Batches()[i];
        SurfaceProgram& surface = SurfaceFor(batch);
        if (&surface != current) {
            surface.program->Use();
            if (!surface.viewSet)
                SetSurfaceUniforms(surface, view, sun, environment);
            current = &surface;
        }
        glUniform1i(surface.uniforms.unlit, batch.key.shading == Shading::Unlit ? 1 : 0);
        UsePattern(surface, batch.key.material);
        // The offset is looked up by the batch's index in the list, not by its place in the draw
        // order.
        DrawMesh(batch, m_viewOffsets[i], batch.key.detail == MeshDetail::Coarse);
    }
}

Renderer::SurfaceProgram& Renderer::SurfaceFor(const InstanceBatch& batch) {
    const SurfacePattern::Kind kind =
        batch.key.material ? batch.key.material->Pattern().kind : SurfacePattern::Kind::None;
    // A batch shadowed in a view whose shadow map was not drawn is drawn unshadowed.
    const bool shadowed = batch.key.shadowed && m_shadowsThisView;
    // Kind 1 gives slot 2 unshadowed and slot 3 shadowed, matching the layout made in Build.
    return m_surfaces[static_cast<size_t>(kind) * 2 + (shadowed ? 1 : 0)];
}

void Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(m_windowWidth) * static_cast<size_t>(m_windowHeight) * 4);
    // Reads the window's back buffer, so an offscreen scene appears only after EndScene, and the
    // call belongs before the swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_windowWidth, m_windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void Renderer::UploadInstances(const DrawList& list, const DrawList& shadowCasters) {
    const size_t count = list.InstanceCount() + shadowCasters.InstanceCount();
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // Storage is only allocated when the instances outgrow it; in steady state the frame rewrites it in place
    // (the last frame's draws are done by the time it is presented).
    if (count > m_instanceCapacity) {
        // At least doubles, so slow growth rarely reallocates: from 1000, a need of 1200 gives
        // 2000, and a need of 5000 gives 5000. The old contents are lost, which is fine because
        // both lists are written next.
        m_instanceCapacity = std::max(count, m_instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity * sizeof(InstanceData)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    // The inner call runs first and returns where the view's instances end; the casters follow
    // there. With 300 view instances and 120 casters, the casters fill records 300 to 419.
    UploadBatches(shadowCasters, UploadBatches(list, 0, m_viewOffsets), m_casterOffsets);
}

// Offsets count instances, not bytes. Batches of 5, 0 and 3 starting at 0 get offsets 0, 5 and 5,
// and 8 is returned; an empty batch keeps an entry so that indices still match the list.
size_t Renderer::UploadBatches(const DrawList& list, size_t first, BatchOffsets& offsets) {
    offsets.resize(list.Batches().size());
    for (size_t i = 0; i < list.Batches().size(); ++i) {
        const std::vector<InstanceData>& instances = list.Batches()[i].instances;
        offsets[i] = first;
        if (instances.empty())
            continue;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(InstanceData)),
                        static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data());
        first += instances.size();
    }
    return first;
}

void Renderer::DrawShadowPass(const DrawList& casters, const Matrix4x4& lightViewProjection) {
    m_shadowMap->BeginPass();
    m_shadow->Use();
    glUniformMatrix4fv(m_shadowLightViewProjection, 1, GL_FALSE, lightViewProjection.Data());
    // Both faces cast, so open shapes (planes, quads) shadow too; the offset keeps lit faces off their own
    // shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive values push the stored depth away from the sun, by a part that grows with the
    // surface's slope plus a constant part.
    glPolygonOffset(1.5f, 3.0f);
    const std::vector<InstanceBatch>& batches = casters.Batches();
    for (size_t i = 0; i < batches.size(); ++i) {
        const InstanceBatch& batch = batches[i];
        // Shadows of round shapes use their coarse cut: a limb spans a few shadow-map texels.
        if (!batch.instances.empty() && !batch.key.blended && batch.key.castShadows)
            DrawMesh(batch, m_casterOffsets[i], true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Clear(const View& view) {
    switch (view.clearFlags) {
        // Keeps colour and depth, so this camera's surfaces are still tested against what earlier
        // cameras drew.
        case CameraClearFlags::Nothing:
            return;
        case CameraClearFlags::Depth:
        case CameraClearFlags::Skybox:  // the sky fills what the opaque surfaces leave, after them
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        case CameraClearFlags::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
    }
}

void Renderer::DrawSky(const View& view, const Sun& sun, const EnvironmentSettings& environment) {
    // The sky's triangle lies on the far plane: drawn after the opaque surfaces with a depth test that
    // passes only on the cleared depth, it shades just the pixels nothing covers.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    m_sky->Use();
    SetVector(m_skyUniforms.forward, view.forward);
    // Scales the axes to the edges of the view: with a tangent of 1 and an aspect of 1.5, right
    // has length 1.5 and up length 1.
    SetVector(m_skyUniforms.right, view.right * (view.tanHalfFieldOfView * view.aspect));
    SetVector(m_skyUniforms.up, view.up * view.tanHalfFieldOfView);
    SetDisplayColor(m_skyUniforms.skyTop, environment.skyTopColor);
    SetDisplayColor(m_skyUniforms.skyHorizon, environment.skyHorizonColor);
    SetDisplayColor(m_skyUniforms.ground, environment.groundColor);
    // Negated because the sun's direction is the way its light travels, while the shader is given
    // the way toward the sun.
    SetVector(m_skyUniforms.sunDirection, -sun.direction.Normalized());
    SetDisplayColor(m_skyUniforms.sunColor, sun.color);
    glBindVertexArray(m_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::SetSurfaceUniforms(SurfaceProgram& surface, const View& view, const Sun& sun,
                                  const EnvironmentSettings& environment) {
    const SurfaceUniforms& u = surface.uniforms;
    const Matrix4x4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.Data());
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, sun.viewProjection.Data());
    SetVector(u.sunDirection, -sun.direction.Normalized());
    SetLinearColor(u.sunColor, sun.color, sun.intensity);
    SetLinearColor(u.skyTop, environment.skyTopColor);
    SetLinearColor(u.ground, environment.groundColor);
    glUniform1f(u.ambientIntensity, environment.ambientIntensity);
    SetVector(u.cameraPosition, view.position);
    SetLinearColor(u.fogColor, environment.fogColor);
    glUniform2f(u.fogRange, environment.fogStart, environment.fogEnd);
    glUniform1i(u.fog, environment.fog ? 1 : 0);
    // Sampler value 0 means texture unit 0 and must agree with kShadowTextureUnit, where the map
    // is bound below.
    glUniform1i(u.shadowMap, 0);
    glUniform1f(u.shadowStrength, sun.shadowStrength);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(m_settings.shadowMapSize));
    glUniform1f(u.shadowSoftness, m_settings.shadowSoftness);
    // Lit windows show more as the sun sinks toward the horizon.
    m_darkness = SunDarkness(sun.direction);
    // Forgetting the pattern makes UsePattern send it again, which the window glow needs because
    // it depends on the darkness just computed.
    surface.pattern = {};
    surface.viewSet = true;
    if (m_shadowMap)
        m_shadowMap->BindTexture(kShadowTextureUnit);
}

void Renderer::DrawMesh(const InstanceBatch& batch, size_t firstInstance, bool coarse) {
    const auto& meshes = coarse ? m_coarseMeshes : m_meshes;
    meshes[static_cast<size_t>(batch.key.mesh)]->DrawInstanced(firstInstance, batch.instances.size());
    ++m_drawCalls;
}

void Renderer::UsePattern(SurfaceProgram& surface, const Material* material) {
    static const SurfacePattern kPlain;
    const SurfacePattern& pattern = material ? material->Pattern() : kPlain;
    // Compares with what this program last received, so consecutive batches of equal pattern send
    // nothing, even when their materials are different objects.
    if (pattern == surface.pattern)
        return;
    surface.pattern = pattern;
    const SurfaceUniforms& u = surface.uniforms;
    switch (pattern.kind) {
        case SurfacePattern::Kind::None:
        case SurfacePattern::Kind::SoftParticle:  // the puff's shape is the quad's own
            return;
        case SurfacePattern::Kind::Windows:
            glUniform4f(u.patternShape, pattern.floorHeight, pattern.bay, pattern.windowWidth,
                        pattern.windowHeight);
            glUniform1f(u.windowLit, pattern.litShare);
            SetLinearColor(u.glass, pattern.glass);
            // The glow keeps a twentieth of its strength by day and reaches full strength at
            // night: darkness 0 gives 0.05, 0.5 gives 0.525 and 1 gives 1.
            SetLinearColor(u.glow, pattern.glow, 0.05f + 0.95f * m_darkness);
            return;
        case SurfacePattern::Kind::Stripes:
            glUniform4f(u.patternShape, pattern.stripePeriod, pattern.stripeShare, 0.0f, 0.0f);
            return;
    }
}

}  // namespace sky
