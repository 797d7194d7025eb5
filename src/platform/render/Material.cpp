/*
 * Holds a material's properties, derives its surface pattern from them, and converts both single
 * materials and material fields to and from JSON. The pattern is a cached result of the two named
 * maps: the setters and Read rebuild it after changing them, so code that edits a map must do the
 * same. Field reading takes null, a path resolved through the shared library, or an inline object
 * parsed into a new material. Field writing mirrors this, giving a path for a material the library
 * holds and an object for others.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/render/MaterialLibrary.h"

namespace sky {

// A stored value wins even when it is zero; the fallback serves absent names only.
float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    m_floats.insert_or_assign(std::string(name), value);
    UpdatePattern();
}

Color Material::GetNamedColor(std::string_view name, const Color& fallback) const {
    const auto it = m_colors.find(name);
    return it == m_colors.end() ? fallback : it->second;
}

void Material::SetNamedColor(std::string_view name, const Color& value) {
    m_colors.insert_or_assign(std::string(name), value);
    UpdatePattern();
}

// Rebuilds the pattern from a default one, so nothing of an earlier kind lingers. The kinds
// exclude each other in the order tested: with windowFloorHeight 3 and stripePeriod 2 the result
// is Windows and the stripe fields keep their defaults. An absent, zero or negative trigger value
// leaves its kind off.
void Material::UpdatePattern() {
    SurfacePattern pattern;
    if (const float floorHeight = GetFloat("windowFloorHeight"); floorHeight > 0.0f) {
        pattern.kind = SurfacePattern::Kind::Windows;
        pattern.floorHeight = floorHeight;
        // The fresh pattern's own defaults act as fallbacks, so they are stated only in
        // SurfacePattern. Limits apply to the copy in the pattern, not the map: a windowBay of 0.2
        // becomes 0.5 here, while GetFloat still returns 0.2.
        pattern.bay = std::max(GetFloat("windowBay", pattern.bay), 0.5f);
        pattern.windowWidth = std::clamp(GetFloat("windowWidth", pattern.windowWidth), 0.0f, 1.0f);
        pattern.windowHeight = std::clamp(GetFloat("windowHeight", pattern.windowHeight), 0.0f, 1.0f);
        pattern.litShare = std::clamp(GetFloat("windowLit", pattern.litShare), 0.0f, 1.0f);
        pattern.glass = GetNamedColor("glass", pattern.glass);
        pattern.glow = GetNamedColor("windowGlow", pattern.glow);
    } else if (const float period = GetFloat("stripePeriod"); period > 0.0f) {
        pattern.kind = SurfacePattern::Kind::Stripes;
        pattern.stripePeriod = period;
        pattern.stripeShare = std::clamp(GetFloat("stripeShare", pattern.stripeShare), 0.0f, 1.0f);
    } else if (GetFloat("softParticle") > 0.0f) {
        pattern.kind = SurfacePattern::Kind::SoftParticle;
    }
    m_pattern = pattern;
}

// Looks in the two maps only, so the main colour, emission and texture don't count as named
// properties.
bool Material::HasProperty(std::string_view name) const {
    return m_floats.find(name) != m_floats.end() || m_colors.find(name) != m_colors.end();
}

void Material::CopyPropertiesFrom(const Material& source) {
    if (&source == this)
        return;
    m_color = source.m_color;
    m_emission = source.m_emission;
    m_texturePath = source.m_texturePath;
    m_floats = source.m_floats;
    m_colors = source.m_colors;
    // The pattern depends only on the maps just copied, so the source's result can be taken
    // without a rebuild.
    m_pattern = source.m_pattern;
}

// Reads over the current state: absent keys keep their values, and a failure doesn't undo the keys
// already read.
bool Material::Read(const nlohmann::json& json, ReadContext& ctx) {
    if (!json.is_object())
        return ctx.Fail("a material object", json);
    bool ok = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        PathScope scope(ctx, it.key());
        const nlohmann::json& value = it.value();
        if (it.key() == "color") {
            // The codec call stands before "&& ok" so that it still runs after an earlier failure,
            // letting one pass report the errors of several keys.
            ok = FieldCodec<Color>::Read(value, m_color, ctx) && ok;
        } else if (it.key() == "emission") {
            ok = FieldCodec<Color>::Read(value, m_emission, ctx) && ok;
        } else if (it.key() == "texture") {
            ok = FieldCodec<std::string>::Read(value, m_texturePath, ctx) && ok;
        } else if (it.key() == "floats") {
            ok = ReadNamed(value, m_floats, ctx) && ok;
        } else if (it.key() == "colors") {
            ok = ReadNamed(value, m_colors, ctx) && ok;
        } else {
            ok = ctx.Fail(
                     "one of the material keys \"color\", \"emission\", \"texture\", \"floats\", "
                     "\"colors\"") &&
                 ok;
        }
    }
    // Runs even after errors, keeping the pattern in step with whatever entries did get into the
    // maps.
    UpdatePattern();
    return ok;
}

// The pattern is left out because Read derives it again from the floats and colours.
nlohmann::json Material::Write() const {
    nlohmann::json floats = nlohmann::json::object();
    for (const auto& [name, value] : m_floats)
        floats[name] = value;
    nlohmann::json colors = nlohmann::json::object();
    for (const auto& [name, value] : m_colors)
        colors[name] = {value.r, value.g, value.b, value.a};
    return {{"color", {m_color.r, m_color.g, m_color.b, m_color.a}},
            {"emission", {m_emission.r, m_emission.g, m_emission.b, m_emission.a}},
            {"texture", m_texturePath},
            {"floats", floats},
            {"colors", colors}};
}

template <typename T>
bool Material::ReadNamed(const nlohmann::json& json, std::map<std::string, T, std::less<>>& out,
                         ReadContext& ctx) {
    if (!json.is_object())
        return ctx.Fail(std::string("an object of named values, each a ") + FieldCodec<T>::kName, json);
    bool ok = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        PathScope scope(ctx, it.key());
        // Reading into a temporary keeps a malformed entry from touching the map: an older value
        // of that name survives, and the remaining entries are still read.
        T value{};
        if (FieldCodec<T>::Read(it.value(), value, ctx)) {
            out.insert_or_assign(it.key(), value);
        } else {
            ok = false;
        }
    }
    return ok;
}

bool FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& out,
                                                 ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        // A failed load leaves the field null, whereas a failed inline object below returns before
        // assigning and leaves the field as it was.
        out = MaterialLibrary::Instance().Load(j.get<std::string>(), ctx);
        return out != nullptr;
    }
    if (j.is_object()) {
        auto material = std::make_shared<Material>();
        if (!material->Read(j, ctx))
            return false;
        out = std::move(material);
        return true;
    }
    return ctx.Fail(kName, j);
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& material,
                                                            WriteContext&) {
    if (!material)
        return nullptr;
    // A material found in the library is written as its path alone, without its current property
    // values. After the library is cleared, the same material would be written as an inline
    // object.
    const std::string path = MaterialLibrary::Instance().PathOf(material.get());
    return path.empty() ? material->Write() : nlohmann::json(path);
}

}  // namespace sky
