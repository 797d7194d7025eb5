#pragma once
// A scene's own sky, ambient light and fog, overriding the "environment" of the graphics settings while the
// component is enabled (the first enabled one wins).

#include "platform/render/EnvironmentSettings.h"
#include "platform/scene/Component.h"

namespace sky {

template <typename T>
class TypeBuilder;

class RenderSettings : public Behaviour {
    SKY_COMPONENT(RenderSettings, Behaviour)

public:
    static void Describe(TypeBuilder<RenderSettings>& t);

    const EnvironmentSettings& Environment() const { return m_environment; }
    void SetEnvironment(const EnvironmentSettings& environment) { m_environment = environment; }

    void OnEnable() override;
    void OnDisable() override;

private:
    EnvironmentSettings m_environment;
};

}  // namespace sky
