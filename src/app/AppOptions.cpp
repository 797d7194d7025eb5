/*
 * Turns the command line into an AppOptions and refuses values the run could not use.
 * ParseAppOptions binds each option to a field and attaches validators that test the raw text
 * before CLI11 converts it. A validator returns an empty string to accept and a message to refuse,
 * and a refusal surfaces as a parse error that becomes the exit code. CheckOutputPaths is a
 * separate check on the filled options, comparing output files with the replayed script.
 */
#include "app/AppOptions.h"

#include "platform/core/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace skyline {

namespace {

// Longer than any session; it keeps the frame arithmetic on game time exact.
constexpr double kMaxSeconds = 1.0e7;

// A number of seconds: CLI11's PositiveNumber lets NaN and infinity through.
const CLI::Validator kGameSeconds(
    [](const std::string& text) -> std::string {
        double seconds = 0.0;
        // NaN compares false with both bounds, so only the isfinite test stops it.
        if (!CLI::detail::lexical_cast(text, seconds) || !std::isfinite(seconds) || seconds <= 0.0 ||
            seconds > kMaxSeconds) {
            return "expected a number of seconds above 0, at most 1e7, not '" + text + "'";
        }
        return {};
    },
    "SECONDS");

// CLI11 reads "-1" or a number past the type's range into an integer option as some other value; whole
// numbers are checked here, exactly.
template <typename T>
CLI::Validator WholeNumber(T low, T high, const char* name) {
    return CLI::Validator(
        [low, high](const std::string& text) -> std::string {
            T value = 0;
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character it can't use, so "12x" parses as 12 and is
            // caught by the end test. A minus sign is no part of an unsigned number, so "-1" fails
            // for uint64_t instead of wrapping round.
            if (failure != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return sky::Concat("expected a whole number in ", low, "..", high, ", not '", text, "'");
            return {};
        },
        name);
}

// Up to a thousand hours: longer than any soak anyone waits for, and within the game clock's range.
const CLI::Validator kSoakHours(
    [](const std::string& text) -> std::string {
        // The soak multiplies hours by 3600, so the cap of 1000 comes to 3.6e6 seconds.
        double hours = 0.0;
        if (!CLI::detail::lexical_cast(text, hours) || !std::isfinite(hours) || hours <= 0.0 || hours > 1000.0)
            return "expected a number of hours above 0, at most 1000, not '" + text + "'";
        return {};
    },
    "HOURS");

// An empty string in AppOptions means the option was not given, so an explicit empty path would be
// silently ignored without this check.
const CLI::Validator kNotEmpty(
    [](const std::string& text) -> std::string {
        return text.empty() ? "expected a path, not an empty one" : "";
    },
    "PATH");

// Whether two paths name one file: the same inode when both exist, else the same place once made absolute.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code failed;
    // The error_code overloads keep a filesystem failure from throwing; exists then gives false
    // and the paths are compared by name. With both present, equivalent also sees through symbolic
    // and hard links, which a comparison of names can miss.
    if (std::filesystem::exists(a, failed) && std::filesystem::exists(b, failed))
        return std::filesystem::equivalent(a, b, failed);
    return std::filesystem::weakly_canonical(a, failed) == std::filesystem::weakly_canonical(b, failed);
}

}  // namespace

// CLI11 writes through references into options, and a field whose option is absent keeps the value
// the caller passed in.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"Skyline Vigilante"};
    app.add_flag("--headless", options.headless, "Run without a window, GL context or audio device");
    app.add_option("--scene", options.scene, "Scene to start: build-list name, build index or file path");
    app.add_option("--seconds", options.seconds,
                   "Exit 0 after this many seconds of game time (real time while the game is paused)")
        ->check(kGameSeconds);
    app.add_option("--frames", options.frames, "Exit 0 after this many frames")
        ->check(WholeNumber<int64_t>(1, INT64_MAX, "FRAMES"));
    app.add_option("--seed", options.seed, "Seed of the random engine")
        ->check(WholeNumber<uint64_t>(0, UINT64_MAX, "SEED"));
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress, caches and logs")
        ->check(kNotEmpty);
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
    // Kept so that the pilot's options can require it: --soak without --autoplay is a parse error.
    CLI::Option* autoplay =
        app.add_flag("--autoplay", options.autoplay, "The pilot plays the game through the controls");
    // Stays plain text here; AutoplayRun::ParseLevels checks the range and refuses one that runs
    // backwards, such as 5-3.
    app.add_option("--autoplay-levels", options.autoplayLevels,
                   "Levels the pilot plays in order, such as 0-19 (default 0)")
        ->needs(autoplay);
    app.add_option("--soak", options.soakHours, "Loop the pilot through the levels for this many hours of game time")
        ->check(kSoakHours)
        ->needs(autoplay);
    app.add_option("--autoplay-summary", options.autoplaySummary, "Write the pilot's JSON summary to this file")
        ->needs(autoplay);
    // get_option throws for a name that was never added, and this loop stands outside the try, so
    // each name here must match an option registered above.
    for (const char* path : {"--dump-state", "--screenshot", "--input-script", "--record-input", "--project",
                             "--autoplay-summary"})
        app.get_option(path)->check(kNotEmpty);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help prints and exits 0; every refused command line exits 2, whichever of CLI11's errors it was.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

// Sets error only when it returns false. Outputs are compared with the script, not with each
// other.
bool CheckOutputPaths(const AppOptions& options, std::string& error) {
    if (options.inputScript.empty())
        return true;
    const std::pair<const char*, const std::string*> outputs[] = {{"--record-input", &options.recordInput},
                                                                  {"--dump-state", &options.dumpState},
                                                                  {"--screenshot", &options.screenshot},
                                                                  {"--autoplay-summary", &options.autoplaySummary}};
    for (const auto& [option, path] : outputs) {
        // An output that was not asked for has an empty path and is skipped.
        if (!path->empty() && SameFile(*path, options.inputScript)) {
            error = sky::Concat("skyline: ", option, " ", *path, " names the input script being replayed (",
                                options.inputScript,
                                "); expected another file, so the script is not overwritten");
            return false;
        }
    }
    return true;
}

}  // namespace skyline
