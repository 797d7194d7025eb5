#pragma once
// A directional light: the sun. It shines along its transform's forward. The first enabled directional light
// lights the scene and casts the shadow map; without one the renderer uses the sun of the graphics settings.

#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

template <typename T>
class TypeBuilder;

/// The kinds of light. Only the sun is drawn; the enumeration leaves room for others in content files.
enum class LightType { Directional };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<LightType, const char*> kValues[] = {{LightType::Directional, "Directional"}};
};

/// How far a sun shining along `direction` has gone down: 0 by day (24° and more above the horizon) .. 1 from
/// about 3° above it down (dusk and night). Lit windows and a car's headlights go by it.
float SunDarkness(const Vector3& direction);

class Light : public Behaviour {
    SKY_COMPONENT(Light, Behaviour)

public:
    static void Describe(TypeBuilder<Light>& t);

    LightType GetLightType() const { return m_type; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Multiplies the colour [0, 8].
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    bool Shadows() const { return m_shadows; }
    void SetShadows(bool shadows) { m_shadows = shadows; }
    /// How dark full shadow is: 0 none, 1 only ambient light remains.
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = Mathf::Clamp01(strength); }

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType m_type = LightType::Directional;
    Color m_color{1.0f, 0.96f, 0.88f, 1.0f};
    float m_intensity = 1.1f;
    bool m_shadows = true;
    float m_shadowStrength = 0.85f;
};

}  // namespace sky
