/*
 * Builds a headless engine rooted at the source folder and steps it on demand. Both constructors
 * go through MakeEngine and differ only in where the settings come from; each then makes the
 * world's game time the log's clock. Both stepping methods end in RunFrame.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include "GameTypes.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/TypeBuilder.h"

namespace sky::test {

std::string SourceDir() {
    return SKY_SOURCE_DIR;
}

namespace {

std::unique_ptr<Engine> MakeEngine(ProjectSettings settings) {
    skyline::RegisterGameTypes(TypeRegistry::Instance());
    settings.SetRoot(SourceDir());
    WorldOptions options;
    options.headless = true;
    return Engine::CreateWithSettings(std::move(settings), options);
}

// A load error marks the test as failed but does not stop it: the settings are returned and the
// engine is still made.
ProjectSettings ProjectFileSettings() {
    ProjectSettings settings;
    std::string error;
    if (!settings.Load(SourceDir() + "/content/settings/project.json", error))
        ADD_FAILURE() << error;
    return settings;
}

ProjectSettings JsonSettings(const nlohmann::json& json) {
    ProjectSettings settings;
    std::string error;
    if (!settings.Parse(json, "test settings", error))
        ADD_FAILURE() << error;
    return settings;
}

}  // namespace

// m_log is declared before m_engine, so it already exists while the engine is being built.
TestWorld::TestWorld() : m_engine(MakeEngine(ProjectFileSettings())) {
    Log::SetClock([this] { return GetWorld().GetTime().time; });
}

TestWorld::TestWorld(const nlohmann::json& settings) : m_engine(MakeEngine(JsonSettings(settings))) {
    Log::SetClock([this] { return GetWorld().GetTime().time; });
}

TestWorld::~TestWorld() {
    // Components may log while the world is torn down, when the clock can no longer reach it.
    Log::SetClock(nullptr);
    m_engine.reset();
}

void TestWorld::LoadScene(const std::string& path) {
    std::string error;
    const std::string full = path.starts_with("/") ? path : SourceDir() + "/" + path;
    // A failed ASSERT leaves only this method; the calling test carries on.
    ASSERT_TRUE(GetWorld().Scenes().LoadSceneNow(full, error)) << error;
}

void TestWorld::LoadSceneJson(const nlohmann::json& document) {
    const std::string error = TryLoadSceneJson(document);
    ASSERT_TRUE(error.empty()) << error;
}

std::string TestWorld::TryLoadSceneJson(const nlohmann::json& document) {
    std::string error;
    // A failure without text becomes "?", since an empty string means success to the caller.
    if (!SceneLoader::BuildFromJson(GetWorld(), document, "test scene", error))
        return error.empty() ? "?" : error;
    GetWorld().NotifySceneLoaded();
    return {};
}

void TestWorld::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i)
        RunFrame(frameTime);
}

void TestWorld::StepSeconds(double seconds, float frameTime) {
    // The 1e-9 keeps a sum that lands a rounding error short of the target from costing an extra
    // frame. Game time must advance each frame, or the loop does not end.
    const double end = GetWorld().GetTime().time + seconds - 1e-9;
    while (GetWorld().GetTime().time < end)
        RunFrame(frameTime);
}

void TestWorld::RunFrame(float frameTime) {
    GetWorld().Scenes().WaitForBackgroundRead();
    GetWorld().RunFrame(frameTime);
}

}  // namespace sky::test
