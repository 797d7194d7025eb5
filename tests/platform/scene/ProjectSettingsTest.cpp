// The project settings file refuses what it would otherwise ignore or misread.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/ProjectSettings.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

// Writes each bad text to the same file, loads it and checks both ends of the contract: Load
// returns false, and the error names the file first and then the place and the reason.
TEST(ProjectSettingsTest, BadSettingsAreRefusedWithTheFileAndPath) {
    test::ScratchFolder folder("skyline-settings");
    const std::string path = (folder / "project.json").string();
    struct Case {
        const char* name;
        const char* text;
        // A fragment the error must contain, not the whole text, so wording around it may change
        // freely.
        const char* message;
    } cases[] = {
        {"layer name used twice", R"({"layers": {"8": "Ground", "9": "Ground"}})",
         "/layers/9: expected a layer name used once, but \"Ground\" also names layer 8"},
        {"a built-in layer name again", R"({"layers": {"12": "UI"}})", "\"UI\" also names layer 5"},
        {"unknown section", R"({"scenes": [], "grafics": {}})",
         "/grafics: expected one of the sections scenes"},
        {"layer key with a sign", R"({"layers": {"+8": "Ground"}})",
         "/layers/+8: expected a layer number 0..31"},
        {"layer key past int", R"({"layers": {"99999999999": "Ground"}})", "expected a layer number 0..31"},
        {"layer key with a zero", R"({"layers": {"08": "Ground"}})", "expected a layer number 0..31"},
        {"repeated key", R"({"tags": ["A"], "tags": ["B"]})", "/tags: the key \"tags\" appears twice"},
        {"number beyond a double", R"({"content": {"maxFileBytes": 1e400}})",
         "/content/maxFileBytes: number overflow"},
        {"limit out of range", R"({"content": {"maxJsonDepth": 100000}})",
         "/content/maxJsonDepth: expected a whole number in 8..1000"},
        {"unknown limit", R"({"content": {"maxFiles": 3}})",
         "/content/maxFiles: expected one of maxFileBytes"},
        {"NUL in a tag", R"({"tags": ["A\u0000B"]})", "/tags/0: expected a tag name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Truncation keeps the tail of a longer earlier case from surviving.
        std::ofstream(path, std::ios::trunc) << c.text;
        ProjectSettings settings;
        std::string error;
        EXPECT_FALSE(settings.Load(path, error));
        // Position 0 means the message starts with the path, not merely that it mentions it.
        EXPECT_EQ(0u, error.find(path + ": ")) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    ProjectSettings settings;
    std::string error;
    EXPECT_FALSE(settings.Load(folder.Path().string(), error));
    EXPECT_NE(error.find("is a folder, expected a regular file"), std::string::npos) << error;
    // This device yields bytes without end, so it must be refused for what it is rather than read
    // through.
    EXPECT_FALSE(settings.Load("/dev/zero", error));
    EXPECT_NE(error.find("is a device"), std::string::npos) << error;
}

TEST(ProjectSettingsTest, TheContentSectionSetsTheReadingLimits) {
    ProjectSettings settings;
    std::string error;
    // Parse takes a document already in memory, so the limits are tested without a file.
    ASSERT_TRUE(settings.Parse(
        nlohmann::json::parse(
            R"({"content": {"maxFileBytes": 1000, "maxJsonDepth": 20, "maxObjectsPerLoad": 7}})"),
        "test", error))
        << error;
    EXPECT_EQ(1000u, settings.Limits().maxFileBytes);
    EXPECT_EQ(20, settings.Limits().maxJsonDepth);
    EXPECT_EQ(7, settings.Limits().maxObjectsPerLoad);
    // Settings that parsed nothing still carry a default depth, different from the 20 above, which
    // shows that the section really changed it.
    EXPECT_EQ(128, ProjectSettings().Limits().maxJsonDepth);
}

}  // namespace
}  // namespace sky
