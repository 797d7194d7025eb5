/*
 * Covers how GraphicsSettings turns the graphics section of project.json into values and fits them
 * to the machine. FromSection reads the JSON into a settings object and reports a refusal through
 * its error string; AdaptTo runs after it and lowers what the section left open on a CPU
 * rasteriser. AffordOn is separate: it takes two requested values and lowers them in place, with
 * no section involved.
 */
#include <gtest/gtest.h>

#include "platform/render/GraphicsSettings.h"

namespace sky {
namespace {

TEST(GraphicsSettingsTest, AnAbsentSectionGivesTheDefaultsAndKeysOverrideThem) {
    GraphicsSettings settings;
    std::string error;
    ASSERT_TRUE(GraphicsSettings::FromSection(nlohmann::json::object(), "project.json", settings, error))
        << error;
    EXPECT_EQ(settings.width, 1280);
    EXPECT_TRUE(settings.vsync);
    // Only fogEnd is given inside the nested environment, so fogStart must stay at the value of a
    // fresh EnvironmentSettings: a nested object is merged key by key, not replaced.
    ASSERT_TRUE(GraphicsSettings::FromSection(
        {{"vsync", false}, {"shadowMapSize", 1024}, {"environment", {{"fogEnd", 150}}}}, "project.json",
        settings, error))
        << error;
    EXPECT_FALSE(settings.vsync);
    EXPECT_EQ(settings.shadowMapSize, 1024);
    EXPECT_FLOAT_EQ(settings.environment.fogEnd, 150.0f);
    EXPECT_FLOAT_EQ(settings.environment.fogStart, EnvironmentSettings{}.fogStart);
}

TEST(GraphicsSettingsTest, BadValuesAreRefusedWithTheirPath) {
    const std::pair<nlohmann::json, const char*> cases[] = {
        {{{"vsync", "yes"}}, "/graphics/vsync"},
        {{{"shadowMapSize", 100000}}, "/graphics/shadowMapSize"},
        {{{"environment", {{"fogColour", {1, 1, 1}}}}}, "/graphics/environment/fogColour"},
        {{{"width", 10}}, "/graphics/width"},
        {{{"shadowFilterTaps", 4}}, "/graphics/shadowFilterTaps"},
    };
    for (const auto& [section, path] : cases) {
        GraphicsSettings settings;
        // 999 differs from the default of 1280, so both a reset to defaults and a partial write
        // would show after a refusal.
        settings.width = 999;
        std::string error;
        EXPECT_FALSE(GraphicsSettings::FromSection(section, "project.json", settings, error)) << section;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("project.json"), std::string::npos) << error;
        EXPECT_EQ(settings.width, 999);  // left as it was
    }
}

TEST(GraphicsSettingsTest, CpuRasterisersGetCheapDefaultsUnlessTheSectionSaysOtherwise) {
    struct Case {
        const char* renderer;
        nlohmann::json section;
        int msaa;
        int shadowMapSize;
        int shadowFilterTaps;
    };
    // The Radeon's name also contains "LLVM 15.0.6", so finding LLVM in the string is not enough
    // to call a renderer a CPU rasteriser. That row must keep 4, 2048 and 3.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nlohmann::json::object(), 0, 1024, 2},
        {"softpipe", nlohmann::json::object(), 0, 1024, 2},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", {{"msaa", 4}}, 4, 1024, 2},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", {{"shadowMapSize", 4096}}, 0, 4096, 2},
        {"llvmpipe (LLVM 15.0.6, 256 bits)",
         {{"msaa", 2}, {"shadowMapSize", 2048}, {"shadowFilterTaps", 3}},
         2,
         2048,
         3},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", nlohmann::json::object(), 4, 2048,
         3},
    };
    for (const Case& c : cases) {
        GraphicsSettings settings;
        std::string error;
        ASSERT_TRUE(GraphicsSettings::FromSection(c.section, "project.json", settings, error)) << error;
        // AdaptTo has to come after FromSection, because keys present in the section win one by
        // one: with msaa 4 on llvmpipe, msaa stays 4 while the shadow map still drops to 1024 and
        // the taps to 2.
        settings.AdaptTo(c.renderer);
        EXPECT_EQ(settings.msaa, c.msaa) << c.renderer << " " << c.section;
        EXPECT_EQ(settings.shadowMapSize, c.shadowMapSize) << c.renderer << " " << c.section;
        EXPECT_EQ(settings.shadowFilterTaps, c.shadowFilterTaps) << c.renderer << " " << c.section;
    }
}

TEST(GraphicsSettingsTest, ACpuRasteriserAffordsAPresetWithoutMultisamplingAndWithASmallerShadowMap) {
    struct Case {
        const char* renderer;
        int msaa, shadowMapSize;  // asked
        int affordedMsaa, affordedShadowMapSize;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, 2048, 0, 1024},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 4096, 0, 1024},
        {"softpipe", 0, 512, 0, 512},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 4, 4096, 4, 4096},
    };
    for (const Case& c : cases) {
        int msaa = c.msaa;
        int shadowMapSize = c.shadowMapSize;
        // Both values are changed in place, hence the local copies. Unlike AdaptTo, an explicit
        // request does not win here: 4 and 4096 become 0 and 1024. The shadow size is a ceiling,
        // so 512 stays 512.
        GraphicsSettings::AffordOn(c.renderer, msaa, shadowMapSize);
        EXPECT_EQ(msaa, c.affordedMsaa) << c.renderer;
        EXPECT_EQ(shadowMapSize, c.affordedShadowMapSize) << c.renderer;
    }
}

}  // namespace
}  // namespace sky
