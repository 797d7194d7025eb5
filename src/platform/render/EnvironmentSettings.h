#pragma once
// The light around the scene that does not come from the sun: the sky gradient (which also lights surfaces
// from above and below as ambient light) and distance fog. Read from the "environment" object of the
// "graphics" settings section, or from a scene's RenderSettings component, which takes precedence.

#include "platform/core/Color.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

struct EnvironmentSettings {
    Color skyTopColor{0.30f, 0.52f, 0.86f, 1.0f};      ///< sky straight up, and ambient light from above
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1.0f};  ///< sky at the horizon
    Color groundColor{0.38f, 0.36f, 0.33f, 1.0f};      ///< below the horizon, and ambient light from below
    float ambientIntensity = 0.9f;                     ///< scales the ambient light [0, 4]
    bool fog = true;                                   ///< linear distance fog on or off
    Color fogColor{0.78f, 0.86f, 0.94f, 1.0f};         ///< what distant surfaces fade to
    float fogStart = 60.0f;                            ///< metres from the camera where fog begins
    float fogEnd = 420.0f;                             ///< metres where surfaces are fully fogged

    static void Describe(RecordBuilder<EnvironmentSettings>& b) {
        b.Field("skyTopColor", &EnvironmentSettings::skyTopColor)
            .Field("skyHorizonColor", &EnvironmentSettings::skyHorizonColor)
            .Field("groundColor", &EnvironmentSettings::groundColor)
            .Field("ambientIntensity", &EnvironmentSettings::ambientIntensity)
            .Field("fog", &EnvironmentSettings::fog)
            .Field("fogColor", &EnvironmentSettings::fogColor)
            .Field("fogStart", &EnvironmentSettings::fogStart)
            .Field("fogEnd", &EnvironmentSettings::fogEnd);
    }
};

}  // namespace sky
