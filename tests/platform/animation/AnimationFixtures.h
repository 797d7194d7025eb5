#pragma once
// Shared by the animation tests: the fixture files, and reading content the way the engine does.

#include <memory>
#include <string>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/ProjectSettings.h"
#include "support/TestWorld.h"

namespace sky::test {

inline constexpr const char* kHeroController = "tests/platform/animation/fixtures/hero.controller.json";
inline constexpr const char* kWalkClip = "tests/platform/animation/fixtures/walk.clip.json";
inline constexpr const char* kPunchClip = "tests/platform/animation/fixtures/punch.clip.json";
inline constexpr const char* kIdleClip = "tests/platform/animation/fixtures/idle.clip.json";

/// Settings whose asset root is the project folder.
inline const ProjectSettings& FixtureSettings() {
    static const ProjectSettings settings = [] {
        ProjectSettings s;
        s.SetRoot(SourceDir());
        return s;
    }();
    return settings;
}

/// Every error of a context on one line each.
inline std::string ErrorsOf(const ReadContext& ctx) {
    std::string text;
    for (const std::string& error : ctx.Errors())
        text += error + "\n";
    return text;
}

/// Loads an asset file the way a component field does; the test fails on errors.
template <typename Asset>
std::shared_ptr<const Asset> LoadFixture(const std::string& path) {
    ReadContext ctx("test", &FixtureSettings());
    std::shared_ptr<const Asset> asset = Asset::Load(path, ctx);
    EXPECT_TRUE(asset) << ErrorsOf(ctx);
    return asset;
}

}  // namespace sky::test
