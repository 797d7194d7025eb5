/*
 * Reads the navigation section from JSON into settings and checks both outcomes. Accepted keys
 * replace their fields while absent ones keep what was there. A bad value fails the whole section
 * with an error giving file and key, and leaves the settings as they were.
 */
#include "platform/navigation/NavMeshSettings.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(NavMeshSettingsTest, AbsentKeysKeepTheDefaultsAndGivenKeysAreRead) {
    NavMeshSettings settings;
    std::string error;
    ASSERT_TRUE(NavMeshSettings::FromSection(nlohmann::json::object(), "project.json", settings, error))
        << error;
    EXPECT_FLOAT_EQ(settings.agentRadius, NavMeshSettings{}.agentRadius);
    EXPECT_EQ(settings.maxAgents, NavMeshSettings{}.maxAgents);

    const auto section = nlohmann::json::parse(R"({"agentRadius": 0.5, "maxSlope": 30, "maxAgents": 64})");
    ASSERT_TRUE(NavMeshSettings::FromSection(section, "project.json", settings, error)) << error;
    EXPECT_FLOAT_EQ(settings.agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(settings.maxSlope, 30.0f);
    EXPECT_EQ(settings.maxAgents, 64);
    // cellSize is not in the section, so reading three other keys must not disturb it.
    EXPECT_FLOAT_EQ(settings.cellSize, NavMeshSettings{}.cellSize);
}

TEST(NavMeshSettingsTest, BadValuesAreRejectedNamingTheKey) {
    // The limits themselves are refused: a height of 0 and a slope of 90. The last case has two
    // values that are valid alone, but a tile of 1 with cells of 0.5 is only 2 cells wide, and the
    // error names tileSize.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"agentRadius": "wide"})", "/navigation/agentRadius"},
        {R"({"agentHeight": 0})", "/navigation/agentHeight"},
        {R"({"maxSlope": 90})", "/navigation/maxSlope"},
        {R"({"cellSize": -1})", "/navigation/cellSize"},
        {R"({"maxAgents": 2.5})", "/navigation/maxAgents"},
        {R"({"maxAgents": 0})", "/navigation/maxAgents"},
        {R"({"maxAgents": 4294967304})", "/navigation/maxAgents"},  // 2^32 + 8 is not 8
        {R"({"tileSize": 1, "cellSize": 0.5})", "/navigation/tileSize"},
    };
    for (const auto& c : cases) {
        NavMeshSettings settings;
        // Differs from the default, so a reset to defaults would show as well as a partly applied
        // section.
        settings.agentRadius = 0.77f;
        std::string error;
        EXPECT_FALSE(
            NavMeshSettings::FromSection(nlohmann::json::parse(c.json), "project.json", settings, error))
            << c.json;
        // The key must be followed directly by ": expected", so a longer path that merely starts
        // the same does not match.
        EXPECT_NE(error.find(std::string("project.json: ") + c.key + ": expected"), std::string::npos)
            << error;
        EXPECT_FLOAT_EQ(settings.agentRadius, 0.77f) << "a rejected section must leave the settings alone";
    }
}

}  // namespace
}  // namespace sky
