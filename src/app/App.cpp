#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "GameTypes.h"
#include "ads/HouseAdCreatives.h"
#include "autoplay/AutoplayRun.h"
#include "app/AppOptions.h"
#include "app/RunLength.h"
#include "app/StopSignals.h"
#include "flow/GameOptions.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/StateDump.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AnalyticsLogger.h"
#include "platform/services/HouseAdService.h"
#include "platform/services/PageOpener.h"
#include "platform/ui/UiSystem.h"
#include "flow/GlobalScripts.h"
#include "vehicles/GameControl.h"

#include <iostream>

#include <nlohmann/json.hpp>

namespace skyline {

namespace {

// Headless runs advance by a fixed frame time, so a run is the same for the same seed and input.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr const char* kPlayScene = "MainPlayScene";

std::string FindProjectRoot(const std::string& requested) {
    if (!requested.empty())
        return requested;
    if (std::filesystem::exists("content/settings/project.json"))
        return ".";
    return SKY_SOURCE_DIR;
}

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// The preference store, analytics log and page opener that game code reaches through their defaults.
// Fills dataDir ("" when there is none: the store then lives in memory); false on bad page settings.
bool InstallServices(const AppOptions& options, const std::string& root, std::string& dataDir,
                     std::string& error) {
    std::optional<std::filesystem::path> requested;
    if (!options.dataDir.empty())
        requested = options.dataDir;
    if (auto dir = sky::DataDirectory::Resolve(requested)) {
        dataDir = dir->string();
        // The pilot's wins are not the player's: without a folder of its own it keeps progress in memory.
        const bool keepsOwnProgress = options.autoplay && options.dataDir.empty();
        sky::PreferenceStore::InstallDefault(
            keepsOwnProgress ? std::make_unique<sky::PreferenceStore>()
                             : std::make_unique<sky::PreferenceStore>(*dir / sky::PreferenceStore::kFileName));
        sky::AnalyticsLogger::InstallDefault(
            std::make_unique<sky::AnalyticsLogger>(*dir / sky::AnalyticsLogger::kFileName));
    }
    auto opener = std::make_unique<sky::PageOpener>();
    if (!opener->LoadPages(std::filesystem::path(root) / sky::PageOpener::kSettingsFile, error))
        return false;
    sky::PageOpener::InstallDefault(std::move(opener));
    return true;
}

sky::WorldOptions MakeWorldOptions(const AppOptions& options) {
    sky::WorldOptions world;
    world.seed = options.seed;
    world.headless = options.headless;
    return world;
}

// Plays the input script (its recorded frame durations go to `replayFrameTimes`) and starts the recording.
bool SetUpInput(const AppOptions& options, sky::World& world, sky::Window* window,
                std::vector<float>& replayFrameTimes, std::string& error) {
    if (!sky::InputSystem::ValidateSettings(world.Settings(), error))
        return false;
    sky::InputSystem& input = world.System<sky::InputSystem>();
    if (window) {
        sky::AudioSystem& audio = world.System<sky::AudioSystem>();
        input.SetEventObserver([window, &audio](const SDL_Event& event) {
            window->HandleEvent(event);
            audio.SetWindowFocused(window->HasFocus());
        });
    }
    if (!options.inputScript.empty()) {
        sky::InputScript script;
        if (!sky::InputScript::Load(options.inputScript, script, error))
            return false;
        replayFrameTimes = script.FrameTimes();
        input.PlayScript(std::move(script));
    }
    if (!options.recordInput.empty())
        input.StartRecording(options.recordInput);
    world.System<sky::UiSystem>();
    return true;
}

// The ad service of the run: the offline house back end once the player consents, the no-op one before and
// without. It draws into the world, so it goes before the world does.
class AdServiceInstall {
public:
    explicit AdServiceInstall(sky::World& world) {
        sky::AdMediationService::InstallDefault(std::make_unique<sky::ConsentGatedAdService>([&world] {
            auto creatives = std::make_shared<skyline::HouseAdCreatives>();
            return std::make_unique<sky::HouseAdService>(
                world, [creatives](int placement) { return creatives->ForPlacement(placement); });
        }));
    }
    ~AdServiceInstall() { sky::AdMediationService::InstallDefault(nullptr); }
    AdServiceInstall(const AdServiceInstall&) = delete;
    AdServiceInstall& operator=(const AdServiceInstall&) = delete;
};

// Draws the world and its UI into the window. Declared after the window, it releases the world's GL objects
// (and the UI's) while the context still exists.
class WindowAttachment {
public:
    WindowAttachment(sky::World& world, sky::Window& window) : m_world(world) {
        sky::RenderSystem& render = m_world.System<sky::RenderSystem>();
        render.AttachWindow(window);
        m_world.System<sky::UiSystem>().AttachRenderer(render, window);
    }
    ~WindowAttachment() {
        m_world.DestroyAllNow();
        m_world.System<sky::UiSystem>().DetachRenderer();
        m_world.System<sky::RenderSystem>().DetachWindow();
    }
    WindowAttachment(const WindowAttachment&) = delete;
    WindowAttachment& operator=(const WindowAttachment&) = delete;

private:
    sky::World& m_world;
};

// The duration of each frame: a replayed recording's own frame times while they last, then real time since
// the last frame in a window, or the fixed headless frame time.
class FrameClock {
public:
    FrameClock(bool windowed, std::vector<float> replayed)
        : m_windowed(windowed), m_replayed(std::move(replayed)) {}

    float Next() {
        const float measured = m_windowed ? Tick() : kHeadlessFrameTime;
        const size_t frame = m_frame++;
        return frame < m_replayed.size() ? m_replayed[frame] : measured;
    }

private:
    /// Real time since the last call (the first call gives one headless frame).
    float Tick() {
        const auto now = std::chrono::steady_clock::now();
        const float elapsed =
            m_started ? std::chrono::duration<float>(now - m_last).count() : kHeadlessFrameTime;
        m_last = now;
        m_started = true;
        return elapsed;
    }

    bool m_windowed;
    std::vector<float> m_replayed;
    size_t m_frame = 0;
    std::chrono::steady_clock::time_point m_last;
    bool m_started = false;
};

// Runs frames until the player quits or the requested length is reached; asks for the screenshot on the last.
void RunLoop(const AppOptions& options, sky::World& world, FrameClock& clock, AutoplayRun* autoplay) {
    const bool windowed = !options.headless;
    sky::InputSystem& input = world.System<sky::InputSystem>();
    RunLength length(options.frames, options.seconds);
    for (;;) {
        if (autoplay)
            autoplay->BeforeFrame();
        const float frameTime = clock.Next();
        // A headless run has no real time to keep up with: a scene read in the background is waited for,
        // so that the same input script gives the same run on any machine, however busy.
        if (!windowed)
            world.Scenes().WaitForBackgroundRead();
        const bool last = length.EndsWith(world.GetTime(), frameTime);
        if (last && windowed && !options.screenshot.empty()) {
            world.System<sky::RenderSystem>().RequestScreenshot(options.screenshot);
        }
        world.RunFrame(frameTime);
        length.Count(world.GetTime(), frameTime);
        if (last || input.QuitRequested() || world.QuitRequested() || (autoplay && autoplay->Finished()))
            return;
        if (const int signal = StopSignals::Received()) {
            sky::Log::Info(sky::Concat("skyline: stopping on ", signal == SIGINT ? "SIGINT" : "SIGTERM"));
            return;
        }
    }
}

// Every output the run was asked for must exist at the end; a failed one fails the run.
bool WriteExitFiles(const AppOptions& options, sky::World& world, bool windowed) {
    bool ok = true;
    std::string error;
    if (windowed && !options.screenshot.empty()) {
        const auto& written = world.System<sky::RenderSystem>().ScreenshotsWritten();
        if (std::find(written.begin(), written.end(), options.screenshot) == written.end()) {
            sky::Log::Error(sky::Concat("skyline: the screenshot ", options.screenshot, " was not written"));
            ok = false;
        }
    }
    if (!options.recordInput.empty() && !world.System<sky::InputSystem>().StopRecording(error)) {
        sky::Log::Error(error);
        ok = false;
    }
    if (!options.dumpState.empty()) {
        nlohmann::json dump = sky::StateDump::Capture(world);
        dump["preferences"] = sky::PreferenceStore::Default().Values();
        if (!sky::StateDump::Write(dump, options.dumpState, error)) {
            sky::Log::Error(error);
            ok = false;
        }
    }
    return ok;
}

// The pilot's plan from the command line; false with the reason on a bad level range.
bool MakeAutoplayPlan(const AppOptions& options, AutoplayRun::Plan& plan, std::string& error) {
    plan.soakHours = options.soakHours;
    if (options.autoplayLevels.empty()) {
        plan.first = 0;
        plan.last = options.soakHours ? GlobalScripts::kLevelCount - 1 : 0;
        return true;
    }
    return AutoplayRun::ParseLevels(options.autoplayLevels, plan.first, plan.last, error);
}

// The summary on standard output, and in the file asked for; false when the file cannot be written.
bool WriteAutoplaySummary(const AppOptions& options, const AutoplayRun& run) {
    const nlohmann::json summary = run.Summary();
    std::cout << summary.dump() << std::endl;
    if (options.autoplaySummary.empty())
        return true;
    std::string error;
    if (!sky::WriteWholeFile(options.autoplaySummary, summary.dump(2) + '\n', error)) {
        sky::Log::Error(sky::Concat("skyline: cannot write the autoplay summary: ", error));
        return false;
    }
    return true;
}

int Run(const AppOptions& options) {
    if (!options.headless && !HasDisplay()) {
        sky::Log::Error(
            "skyline: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless "
            "to play without a window, or start it under a desktop session or xvfb-run");
        return 1;
    }
    if (options.headless && !options.screenshot.empty()) {
        sky::Log::Error(
            "skyline: --screenshot needs a window; run without --headless (under xvfb-run on a server)");
        return 2;
    }

    std::string error;
    if (!CheckOutputPaths(options, error)) {
        sky::Log::Error(error);
        return 2;
    }

    AutoplayRun::Plan plan;
    if (options.autoplay && !MakeAutoplayPlan(options, plan, error)) {
        sky::Log::Error(error);
        return 2;
    }

    RegisterGameTypes(sky::TypeRegistry::Instance());
    ControlMode requestedMode;
    if (GameControl::ParseControlMode(options.controls, requestedMode))
        GameControl::SetRequestedMode(requestedMode);
    sky::EngineOptions engineOptions;
    engineOptions.projectRoot = FindProjectRoot(options.projectRoot);
    engineOptions.world = MakeWorldOptions(options);
    if (!InstallServices(options, engineOptions.projectRoot, engineOptions.world.dataDir, error)) {
        sky::Log::Error(error);
        return 1;
    }
    auto engine = sky::Engine::Create(engineOptions, error);
    if (!engine) {
        sky::Log::Error(error);
        return 1;
    }
    sky::World& world = engine->GetWorld();
    sky::Log::SetClock([&world] { return world.GetTime().time; });
    AdServiceInstall ads(world);

    std::unique_ptr<sky::Window> window;
    std::optional<WindowAttachment> attachment;
    if (!options.headless) {
        sky::GraphicsSettings graphics;
        const bool read = sky::GraphicsSettings::FromSection(world.Settings().Section("graphics"),
                                                             "project settings", graphics, error);
        GameOptions::AdjustWindowSettings(graphics);  // the player's fullscreen and vsync
        if (!read || !(window = sky::Window::Create(graphics, error))) {
            sky::Log::Error(sky::Concat("skyline: cannot open the game window: ", error,
                                        "; run with --headless to play without one"));
            return 1;
        }
        attachment.emplace(world, *window);
    }
    std::vector<float> replayFrameTimes;
    if (!SetUpInput(options, world, window.get(), replayFrameTimes, error)) {
        sky::Log::Error(error);
        return 1;
    }

    // The pilot starts in the play scene at its first level, where the level selection would send a player.
    std::string scene = options.scene.empty() ? "0" : options.scene;
    if (options.autoplay && options.scene.empty()) {
        scene = kPlayScene;
        GlobalScripts::CurrLevelIndex = plan.first;
    }
    if (!engine->LoadScene(scene, error)) {
        sky::Log::Error(sky::Concat("skyline: cannot start scene ", scene, ":\n", error));
        return 1;
    }
    // With a window SDL turns the signals into a quit event; without one they would kill the run unwritten.
    std::optional<StopSignals> stopSignals;
    if (!window)
        stopSignals.emplace();
    FrameClock clock(window != nullptr, std::move(replayFrameTimes));
    std::optional<AutoplayRun> autoplay;
    if (options.autoplay)
        autoplay.emplace(world, plan, std::cout);
    RunLoop(options, world, clock, autoplay ? &*autoplay : nullptr);
    world.NotifyApplicationQuit();
    bool ok = WriteExitFiles(options, world, window != nullptr);
    if (autoplay)
        ok = WriteAutoplaySummary(options, *autoplay) && autoplay->AllWon() && ok;
    return ok ? 0 : 1;
}

}  // namespace

int RunApp(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseAppOptions(argc, argv, options))
        return *exitCode;
    sky::LogLevel level = sky::LogLevel::Info;
    sky::Log::ParseLevel(options.logLevel, level);
    sky::Log::SetConsoleLevel(level);
    const int exitCode = Run(options);
    sky::Log::SetClock(nullptr);
    return exitCode;
}

}  // namespace skyline
