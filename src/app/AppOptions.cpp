#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace skyline {

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Skyline Vigilante"};
    app.add_flag("--headless", options.headless, "Run without a window, GL context or audio device");
    app.add_option("--scene", options.scene, "Scene to start: build-list name, build index or file path");
    app.add_option("--seconds", options.seconds, "Exit 0 after this many seconds of game time")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", options.frames, "Exit 0 after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "Seed of the random engine");
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress, caches and logs");
    app.add_option("--log-level", options.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    app.add_option("--dump-state", options.dumpState, "Write the scene state as JSON to this file at exit");
    app.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
    app.add_option("--controls", options.controls, "Input control mode: simple or touch")
        ->check(CLI::IsMember({"simple", "touch"}));
    app.add_option("--input-script", options.inputScript,
                   "Replay an input timeline (see docs/input-script.md)");
    app.add_option("--record-input", options.recordInput, "Record this session's input to a timeline file");
    app.add_option("--project", options.projectRoot,
                   "Folder that holds content/ (default: found automatically)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}

}  // namespace skyline
