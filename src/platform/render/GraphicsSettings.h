#pragma once
// The "graphics" section of the project settings: window, shadows, the default sun (used when a scene has
// no enabled directional Light) and the default environment. Every key is optional; the defaults below are
// what an absent key means. docs/render.md lists them.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"
#include "platform/render/EnvironmentSettings.h"

namespace sky {

struct GraphicsSettings {
    int width = 1280;              ///< window width in pixels at start [320, 7680]
    int height = 720;              ///< window height in pixels at start [240, 4320]
    bool fullscreen = false;       ///< start in desktop fullscreen
    bool vsync = true;             ///< wait for the display between frames
    int msaa = 4;                  ///< multisample count of the window (0 = off); dropped if unsupported
    bool shadows = true;           ///< the sun casts shadows
    int shadowMapSize = 2048;      ///< shadow map width and height in texels [256, 8192]
    float shadowDistance = 70.0f;  ///< metres in front of the camera that get shadows
    float shadowSoftness = 1.5f;   ///< radius of the shadow filter in texels [0, 4]
    int shadowFilterTaps = 3;      ///< shadow filter taps per side: 3 (3 × 3) or 2 (2 × 2, cheaper)
    Vector3 sunRotation{50.0f, -30.0f, 0.0f};  ///< default sun: Euler degrees of the light's forward
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};  ///< default sun colour
    float sunIntensity = 1.1f;                 ///< default sun intensity [0, 8]
    EnvironmentSettings environment;
    bool msaaGiven = false;              ///< msaa was set explicitly (not the default), so it stays as set
    bool shadowMapSizeGiven = false;     ///< shadowMapSize was set explicitly, so it stays as set
    bool shadowFilterTapsGiven = false;  ///< shadowFilterTaps was set explicitly, so it stays as set

    static void Describe(RecordBuilder<GraphicsSettings>& b) {
        b.Field("width", &GraphicsSettings::width)
            .Field("height", &GraphicsSettings::height)
            .Field("fullscreen", &GraphicsSettings::fullscreen)
            .Field("vsync", &GraphicsSettings::vsync)
            .Field("msaa", &GraphicsSettings::msaa)
            .Field("shadows", &GraphicsSettings::shadows)
            .Field("shadowMapSize", &GraphicsSettings::shadowMapSize)
            .Field("shadowDistance", &GraphicsSettings::shadowDistance)
            .Field("shadowSoftness", &GraphicsSettings::shadowSoftness)
            .Field("shadowFilterTaps", &GraphicsSettings::shadowFilterTaps)
            .Field("sunRotation", &GraphicsSettings::sunRotation)
            .Field("sunColor", &GraphicsSettings::sunColor)
            .Field("sunIntensity", &GraphicsSettings::sunIntensity)
            .Field("environment", &GraphicsSettings::environment);
    }

    /// Whether an OpenGL renderer name (GL_RENDERER) is one of Mesa's CPU rasterisers.
    static bool IsSoftwareRenderer(std::string_view rendererName);
    /// On a CPU rasteriser, the defaults that keep it fast: no multisampling, a 1024 texel shadow map and
    /// the 2 × 2 shadow filter, for whichever the settings did not give explicitly. Returns whether anything
    /// changed.
    bool AdaptTo(std::string_view rendererName);
    /// What a renderer can afford of a chosen quality (a preset): a CPU rasteriser draws every sample and
    /// every shadow-map texel itself, so there multisampling is off and the shadow map at most 1024 texels;
    /// any other renderer keeps the values as they are.
    static void AffordOn(std::string_view rendererName, int& msaa, int& shadowMapSize);

    /// Reads the section (an empty object gives the defaults). On a bad key, type or range returns false
    /// with `error` naming the JSON path under "graphics" and what was expected.
    static bool FromSection(const nlohmann::json& section, const std::string& file, GraphicsSettings& out,
                            std::string& error);
};

}  // namespace sky
