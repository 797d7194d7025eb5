#pragma once
// A headless running game for tests: the real engine with every registered type, a fixed frame time, fixture
// scenes from files or JSON, and stepping by frames or seconds. Like a headless run of the game, each step
// first waits for a scene being read in the background, so the frame a load lands in never depends on how
// busy the machine is.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "support/LogCapture.h"

namespace sky::test {

/// The project's folder (fixtures and content are found from it).
std::string SourceDir();

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    /// With the project's own settings file (tags, layers, input...).
    TestWorld();
    /// With settings given as JSON (merged over nothing: only what the test says).
    explicit TestWorld(const nlohmann::json& settings);
    ~TestWorld();

    World& GetWorld() { return m_engine->GetWorld(); }
    World* operator->() { return &GetWorld(); }
    LogCapture& Log() { return m_log; }

    /// Loads a scene file (path relative to the project) or document; fails the test on errors.
    void LoadScene(const std::string& path);
    void LoadSceneJson(const nlohmann::json& document);
    /// Tries to load; returns the error text ("" on success).
    std::string TryLoadSceneJson(const nlohmann::json& document);

    void Step(int frames = 1, float frameTime = kFrameTime);
    /// Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds, float frameTime = kFrameTime);

private:
    void RunFrame(float frameTime);

    LogCapture m_log;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace sky::test
