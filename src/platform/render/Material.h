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
