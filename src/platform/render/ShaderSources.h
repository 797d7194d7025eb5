/*
 * Holds the GLSL text for drawing instanced surfaces, filling the shadow map and painting the sky.
 * The shadow pass stores depths seen from the sun; the surface program projects each point with
 * the same light matrix and compares against them. Both take their instance attributes from one
 * macro, so a single vertex layout serves the two. The surface fragment text is only complete once
 * the header and the two defines stand in front of it, while the other sources compile as they
 * are. Outputs of a vertex text and inputs of its fragment text must agree in name, type and flat
 * qualifier, or linking fails.
 */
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

// The four aModel attributes are the columns of the model matrix, so the lengths of the first
// three are the scales along the mesh's axes. None of them may be zero, because the normal is
// divided by their squares. With a scale of 2 along x, the normal (1, 0, 0) becomes 1 / 4 * 2 =
// 0.5: the right direction but not unit length, which is why the fragment shader normalises it.
// vLocal is in metres from the centre for a mesh spanning -0.5 to 0.5: on a box 10 m tall, its top
// at 0.5 gives 5.
inline constexpr const char* kSurfaceVertex = "#version 330 core\n" SKY_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
flat out vec4 vColor;     // linear; constant over an instance, so converted here once, not per pixel
flat out vec4 vEmission;  // linear rgb
out vec4 vLightPosition;
out vec3 vLocal;        // metres from the mesh's centre along its own axes
out vec3 vLocalNormal;  // the mesh's own normal (a box face's axis)
flat out vec3 vSize;    // the mesh's scale: a box's edge lengths in metres
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vSize = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
    vLocal = aPosition * vSize;
    vLocalNormal = aNormal;
    // The inverse transpose of a rotation-and-scale matrix, without inverting: divide by the squared scales.
    mat3 basis = mat3(model);
    vNormal = basis * (aNormal / vec3(dot(basis[0], basis[0]), dot(basis[1], basis[1]), dot(basis[2], basis[2])));
    vColor = vec4(ToLinear(aColor.rgb), aColor.a);
    vEmission = vec4(ToLinear(aEmission.rgb), aEmission.a);
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

/// Follows kSurfaceFragmentHeader and the lines `#define SHADOW_TAPS n` (the filter's taps per side: 2 or 3;
/// 0 for the build without shadows)
/// and `#define PATTERN 0|1|2|3` (plain, window grid, stripes, soft particle: SurfacePattern's kinds), one
/// program each. Only
/// the stripes program discards their gaps: a shader that can discard loses the early depth test on CPU
/// rasterisers, so every hidden pixel of the city would be shaded. The plain program leaves the window grid
/// out altogether: a CPU rasteriser runs both sides of a branch, so a pattern behind a uniform would cost
/// every pixel of every surface.
inline constexpr const char* kSurfaceFragmentHeader = "#version 330 core\n";
// Light, emission and fog are added up in linear light, then clamped, since ToDisplay's polynomial
// only fits [0, 1]. Worked values: a wall 10 m high with 3 m storeys gets floor(8.8 / 3) = 2 rows
// of windows. Stripes of period 4 and share 0.5 are painted from 1 m to 3 m of each period. With 2
// taps per side the shadow offsets are ±0.75 texel at softness 1, with 3 they are -1, 0 and 1. If
// 6 of 9 taps are lit at strength 0.6, the sun keeps 0.8. Fog from 100 m to 300 m is half way at
// 200 m.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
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
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;   // one texel in shadow-map coordinates
uniform float uShadowSoftness;
in vec3 vLocal;
in vec3 vLocalNormal;
flat in vec3 vSize;
uniform vec4 uPatternShape;   // windows: storey height, bay, pane width and height shares; stripes: period, share
uniform float uWindowLit;     // share of windows lit from inside
uniform vec3 uGlass;          // linear
uniform vec3 uGlow;           // linear, times how dark it is
out vec4 fragColor;

// The display's encoding of a linear colour in [0, 1], c^(1/2.2), from two square roots and a polynomial in the
// fourth root: within a quarter of an 8-bit step of the power everywhere, and a fraction of its cost on a CPU
// rasteriser, which works out every pixel's power as a logarithm and an exponential.
vec3 ToDisplay(vec3 c) {
    vec3 s = sqrt(c);
    vec3 q = sqrt(s);
    return q * (0.043923 + q * (1.185916 + q * (-0.328409 + q * 0.098827)));
}

#if PATTERN == 1
// A number in [0, 1) that looks random per window, from multiplies and fract alone: a CPU rasteriser works
// out sin as a long polynomial.
float Hash(vec2 p) {
    vec2 q = fract(p * vec2(0.1031, 0.1173));
    q += dot(q, q + 19.19);
    return fract(q.x * q.y * 3.7);
}
#endif

#if PATTERN == 1

// Coverage of a pane (0 wall, 1 glass) over this pixel, and which window it is. Panes sit in a grid centred
// on each vertical face, one row per storey from the foot of the box up to a plain band under the roof;
// where a pane is smaller than a pixel the grid fades to its average so it does not shimmer.
float WindowPane(out vec2 window) {
    window = vec2(0.0);
    vec3 n = vLocalNormal;
    if (abs(n.y) > 0.5) return 0.0;
    bool facesX = abs(n.x) > 0.5;
    float across = facesX ? vLocal.z : vLocal.x;
    float width = facesX ? vSize.z : vSize.x;
    float storey = uPatternShape.x;
    float bays = max(floor(width / uPatternShape.y), 1.0);
    float storeys = floor((vSize.y - 1.2) / storey);
    vec2 grid = vec2((across / width + 0.5) * bays, (vLocal.y + vSize.y * 0.5) / storey - 0.25);
    vec2 cell = floor(grid);
    // Whole numbers only: the interpolated normal is a hair off ±1, and the hash would read that as another
    // window on every pixel.
    vec2 face = floor(n.xz + 0.5);
    window = cell + vec2(face.x * 131.0 + face.y * 17.0, face.y * 71.0);
    vec2 f = fract(grid) - 0.5;
    vec2 footprint = max(fwidth(grid), vec2(1e-4));
    vec2 inside = clamp((uPatternShape.zw * 0.5 - abs(f)) / footprint + 0.5, 0.0, 1.0);
    float rows = step(0.0, grid.y) * step(grid.y, storeys);
    float pane = inside.x * inside.y * rows;
    float far = clamp(max(footprint.x, footprint.y) * 2.0 - 0.6, 0.0, 1.0);
    return mix(pane, uPatternShape.z * uPatternShape.w * step(1.0, storeys), far);
}
#endif

#if PATTERN == 3
// A soft particle's cover: 1 in the middle of the quad, falling smoothly to 0 at the circle in its square.
float Puff() {
    vec2 q = vLocal.xy / max(vSize.xy, vec2(1e-4)) * 2.0;
    return 1.0 - smoothstep(0.25, 1.0, length(q));
}
#endif

#if PATTERN == 2
// Painted (1) or bare (0) along the mesh's length, smoothed over the pixel.
float Stripe() {
    float t = vLocal.z / uPatternShape.x;
    float footprint = max(fwidth(t), 1e-4);
    return clamp((uPatternShape.y * 0.5 - abs(fract(t) - 0.5)) / footprint + 0.5, 0.0, 1.0);
}
#endif

#if SHADOW_TAPS == 0
float SunVisibility(float sunFacing) { return 1.0; }
#else
float SunVisibility(float sunFacing) {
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
#endif

void main() {
    vec3 albedo = vColor.rgb;
#if PATTERN == 2
    if (Stripe() < 0.5) discard;
#elif PATTERN == 1
    if (vLocalNormal.y > 0.5) albedo *= 0.5;  // the roof
    vec2 window;
    float glass = WindowPane(window);
    albedo = mix(albedo, uGlass, glass);
#endif
    vec3 color = albedo;
    if (!uUnlit) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float sunFacing = max(dot(n, uSunDirection), 0.0);
        vec3 ambient = mix(uGround, uSkyTop, n.y * 0.5 + 0.5) * uAmbientIntensity;
        color = albedo * (ambient + uSunColor * sunFacing * SunVisibility(sunFacing));
    }
    color += vEmission.rgb;
#if PATTERN == 1
    // The glass mirrors the sky; some rooms are lit, which shows as the light goes.
    float lit = step(Hash(window), uWindowLit);
    color += glass * (uSkyTop * 0.18 * (1.0 - lit) + uGlow * lit);
#endif
    if (uFog) {
        float distanceToCamera = distance(vWorldPosition, uCameraPosition);
        float fog = clamp((distanceToCamera - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
#if PATTERN == 3
    float alpha = vColor.a * Puff();
#else
    float alpha = vColor.a;
#endif
    fragColor = vec4(ToDisplay(clamp(color, 0.0, 1.0)), alpha);
}
)";

// Places each caster exactly where the surface program will look for it: the model columns and the
// light matrix must be the same in both, or shadows come loose from their objects. A change to how
// kSurfaceVertex computes its world position therefore belongs here too. The two multiply in a
// different order, so depths can differ by rounding; the bias subtracted in SunVisibility leaves
// room for that. The normal, colour and emission inputs are declared by the shared macro but not
// read, and the fixed locations keep the rest in place without them.
inline constexpr const char* kShadowVertex = "#version 330 core\n" SKY_INSTANCE_INPUTS R"(
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The body is empty because the pass needs depth alone, and the rasteriser writes that from
// gl_Position without help. There is no colour output, which matches ShadowMap's framebuffer,
// where the draw buffer is GL_NONE. Nothing is discarded either, so the depth test can run early.
// The price is that an instance casts the shadow of its whole mesh: the gaps of stripes and the
// soft edge of a particle are unknown here, and such an instance drawn in this pass shadows as if
// solid.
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

// Runs on the triangle (-1, -1), (3, -1), (-1, 3), which covers the view and sits at the far
// depth. Colours stay in display values here, with no linear step. Below the horizon the haze
// colour holds down to height -0.1 and reaches full ground at -0.35, since 0.35 * 4 - 0.4 = 1; the
// land test stops at the same -0.1. The sun is dot^900 for the disc and dot^12 for the glow, and
// the 1e-6 floor keeps log2 finite. Land is applied after the sun and replaces the colour, so
// hills and towers hide the disc.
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

// A number in [0, 1) that looks random per x, from multiplies and fract alone.
float Hash(float x) {
    float q = fract(x * 0.1031);
    q *= q + 33.33;
    return fract(q * (q + q));
}

// Height (sine of the elevation) of the land on the horizon in this direction: a ring of low hills, and on
// two stretches of it the towers of distant towns, flat-topped blocks of hashed heights.
float Horizon(vec3 direction) {
    float around = atan(direction.z, direction.x);
    float hills = 0.012 + 0.008 * sin(around * 3.0 + 1.3) + 0.005 * sin(around * 7.0 + 0.4) +
                  0.0025 * sin(around * 19.0 + 2.1);
    float block = floor(around * 120.0);
    float towns = smoothstep(0.35, 0.6, sin(around * 2.0 + 0.7));
    float tower = step(0.35, Hash(block)) * (0.006 + 0.028 * Hash(block + 0.5) * Hash(block + 0.25));
    return max(hills, hills * 0.6 + tower * towns);
}

void main() {
    vec3 direction = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    float height = direction.y;
    vec3 sky = height >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(height, 0.6))
                             : mix(uSkyHorizon, uGround, pow(clamp(-height * 4.0 - 0.4, 0.0, 1.0), 0.5));
    // The disc and its glow from one logarithm.
    float toSun = log2(max(dot(direction, uSunDirection), 1e-6));
    sky += uSunColor * (exp2(toSun * 900.0) * 2.0 + exp2(toSun * 12.0) * 0.18);
    // The far land: bluer and paler with distance, a shade darker than the haze it stands in.
    float land = Horizon(direction);
    if (height < land && height > -0.1) {
        vec3 haze = mix(uSkyHorizon, vec3(0.42, 0.5, 0.58), 0.45);
        float depth = clamp((land - height) / max(land, 1e-3), 0.0, 1.0);
        sky = mix(haze, mix(uSkyHorizon, uGround, 0.25), 0.35 * depth);
    }
    fragColor = vec4(clamp(sky, 0.0, 1.0), 1.0);
}
)";

}  // namespace sky::shaders
