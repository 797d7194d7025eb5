#pragma once
// The GLSL of the renderer's three programs: lit / unlit instanced surfaces, the shadow depth pass and the
// sky. Colours arrive as display (sRGB) values; lighting and fog are computed in linear light and the result
// is encoded back for the display.

namespace sky::shaders {

/// Instance attributes shared by the surface and shadow programs (see GpuMesh for the locations).
#define SKY_INSTANCE_INPUTS                     \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 3) in vec4 aModel0;\n"   \
    "layout(location = 4) in vec4 aModel1;\n"   \
    "layout(location = 5) in vec4 aModel2;\n"   \
    "layout(location = 6) in vec4 aModel3;\n"   \
    "layout(location = 7) in vec4 aColor;\n"    \
    "layout(location = 8) in vec4 aEmission;\n"

inline constexpr const char* kSurfaceVertex = "#version 330 core\n" SKY_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec4 vLightPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    // The inverse transpose of a rotation-and-scale matrix, without inverting: divide by the squared scales.
    mat3 basis = mat3(model);
    vNormal = basis * (aNormal / vec3(dot(basis[0], basis[0]), dot(basis[1], basis[1]), dot(basis[2], basis[2])));
    vColor = aColor;
    vEmission = aEmission;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

/// Follows kSurfaceFragmentHeader and a line `#define SHADOW_TAPS n` (the filter's taps per side: 2 or 3).
inline constexpr const char* kSurfaceFragmentHeader = "#version 330 core\n";
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in vec4 vLightPosition;
uniform vec3 uSunDirection;   // towards the sun
uniform vec3 uSunColor;       // linear, times intensity
uniform vec3 uSkyTop;         // linear
uniform vec3 uGround;         // linear
uniform float uAmbientIntensity;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;       // linear
uniform vec2 uFogRange;       // start, end in metres
uniform bool uFog;
uniform bool uUnlit;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;   // one texel in shadow-map coordinates
uniform float uShadowSoftness;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float SunVisibility(float sunFacing) {
    if (!uShadows || vEmission.a < 0.5) return 1.0;
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces at grazing angles to the sun need a larger bias against self-shadowing.
    float bias = mix(0.0015, 0.0004, sunFacing);
    // A grid of hardware-compared (bilinear) taps; the 2 × 2 grid spreads wider to cover about the same area.
    float spacing = uShadowTexel * uShadowSoftness * (SHADOW_TAPS == 2 ? 1.5 : 1.0);
    float centre = float(SHADOW_TAPS - 1) * 0.5;
    float lit = 0.0;
    for (int y = 0; y < SHADOW_TAPS; ++y) {
        for (int x = 0; x < SHADOW_TAPS; ++x) {
            vec2 offset = (vec2(x, y) - centre) * spacing;
            lit += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
        }
    }
    return mix(1.0, lit / float(SHADOW_TAPS * SHADOW_TAPS), uShadowStrength);
}

void main() {
    vec3 albedo = ToLinear(vColor.rgb);
    vec3 color = albedo;
    if (!uUnlit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float sunFacing = max(dot(n, uSunDirection), 0.0);
        vec3 ambient = mix(uGround, uSkyTop, n.y * 0.5 + 0.5) * uAmbientIntensity;
        color = albedo * (ambient + uSunColor * sunFacing * SunVisibility(sunFacing));
    }
    color += ToLinear(vEmission.rgb);
    if (uFog) {
        float distanceToCamera = distance(vWorldPosition, uCameraPosition);
        float fog = clamp((distanceToCamera - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
    fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), vColor.a);
}
)";

inline constexpr const char* kShadowVertex = "#version 330 core\n" SKY_INSTANCE_INPUTS R"(
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

#undef SKY_INSTANCE_INPUTS

/// A full-screen triangle; the fragment shader turns each pixel into a view direction.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;   // camera forward
uniform vec3 uRight;     // camera right times the half width of the view at distance 1
uniform vec3 uUp;        // camera up times the half height of the view at distance 1
uniform vec3 uSkyTop;    // display colours
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    float height = direction.y;
    vec3 sky = height >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(height, 0.6))
                             : mix(uSkyHorizon, uGround, pow(min(-height * 4.0, 1.0), 0.5));
    float toSun = max(dot(direction, uSunDirection), 0.0);
    sky += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 12.0) * 0.18);
    fragColor = vec4(clamp(sky, 0.0, 1.0), 1.0);
}
)";

}  // namespace sky::shaders
