#pragma once
// A material: the property bag a renderer draws with. The main colour, emission and texture have fields of
// their own (read every frame); any other named float or colour property lives in small maps. Materials are
// shared: every renderer that names the same material file holds the same object, so changing it (for
// example CopyPropertiesFrom, which the game uses to swap a hero's look) changes all of them at once.
//
// Content form, as a file (content/materials/<Name>.material.json) or inline in a component field:
//   { "color": [r, g, b(, a)], "emission": [r, g, b], "texture": "content/textures/brick.png",
//     "floats": { "smoothness": 0.2 }, "colors": { "rim": [1, 1, 1] } }
// Every key is optional. Colours are authored as display (sRGB) colours.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

/// A procedural surface the renderer draws in place of a plain colour, chosen by a material's named
/// properties (read once when they change, not per frame):
/// - "windowFloorHeight" (m): a grid of windows on the vertical faces of a box, one row per storey, the
///   panes "windowBay" metres apart (2.8), "windowWidth" and "windowHeight" of their cell (0.55, 0.5), in the
///   colour "glass"; the share "windowLit" (0.3) glows "windowGlow" from inside, more as the sun goes down.
///   The top face reads as a roof: a darker shade of the colour.
/// - "stripePeriod" (m): stripes across the mesh's length (its z axis), "stripeShare" of each period painted
///   (0.5); the gaps are not drawn (road markings, pedestrian crossings).
/// - "softParticle" (1): a round puff on a quad, opaque in the middle and fading to nothing at its rim,
///   always drawn blended (particle flashes, fire and smoke).
struct SurfacePattern {
    enum class Kind : uint8_t { None, Windows, Stripes, SoftParticle };
    Kind kind = Kind::None;
    float floorHeight = 0.0f;
    float bay = 2.8f;
    float windowWidth = 0.55f;
    float windowHeight = 0.5f;
    float litShare = 0.3f;
    Color glass{0.10f, 0.13f, 0.17f, 1.0f};
    Color glow{1.0f, 0.8f, 0.5f, 1.0f};
    float stripePeriod = 0.0f;
    float stripeShare = 0.5f;

    bool operator==(const SurfacePattern&) const = default;
};

class Material {
public:
    Material() = default;
    /// A material whose name is used in log lines (its file path, or "inline").
    explicit Material(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    /// The albedo colour; alpha below 1 is drawn blended.
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Light the surface gives off by itself, added after lighting.
    const Color& GetEmission() const { return m_emission; }
    void SetEmission(const Color& emission) { m_emission = emission; }
    /// Path of the albedo texture relative to the asset root, or empty for none.
    const std::string& TexturePath() const { return m_texturePath; }
    void SetTexturePath(std::string path) { m_texturePath = std::move(path); }

    /// A named float property, or `fallback` when the material has none of that name.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);
    /// A named colour property, or `fallback`.
    Color GetNamedColor(std::string_view name, const Color& fallback = Color::White()) const;
    void SetNamedColor(std::string_view name, const Color& value);
    bool HasProperty(std::string_view name) const;
    /// The procedural surface its properties ask for (SurfacePattern).
    const SurfacePattern& Pattern() const { return m_pattern; }

    /// Copies every property of `source` (colour, emission, texture, named floats and colours) onto this
    /// material, replacing what it had; the name stays.
    void CopyPropertiesFrom(const Material& source);

    /// Reads the content form into this material; errors go to `ctx` with their JSON paths.
    bool Read(const nlohmann::json& json, ReadContext& ctx);
    /// The content form of this material's properties.
    nlohmann::json Write() const;

private:
    template <typename T>
    static bool ReadNamed(const nlohmann::json& json, std::map<std::string, T, std::less<>>& out,
                          ReadContext& ctx);

    std::string m_name = "inline";
    Color m_color = Color::White();
    Color m_emission = Color::Black();
    std::string m_texturePath;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    SurfacePattern m_pattern;

    void UpdatePattern();
};

/// A material field: a content path ("content/materials/Hero.material.json", loaded once and shared), an
/// inline material object (owned by that field alone), or null (the renderer's default white material).
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static constexpr const char* kName = "material (a content path, an inline material object or null)";
    static bool Read(const nlohmann::json& j, std::shared_ptr<Material>& out, ReadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<Material>& material, WriteContext& w);
};

}  // namespace sky
