#pragma once
// The skyline command line.

#include <cstdint>
#include <optional>
#include <string>

namespace skyline {

struct AppOptions {
    bool headless = false;
    std::string scene;  ///< build-list name, build index or scene file path; empty: the first scene
    std::optional<double> seconds;  ///< stop after this much game time (then exit 0)
    std::optional<int64_t> frames;  ///< stop after this many frames (then exit 0)
    uint64_t seed = 1;
    std::string dataDir;  ///< empty: $XDG_DATA_HOME/skyline
    std::string logLevel = "info";
    std::string dumpState;    ///< write the state dump here at exit
    std::string screenshot;   ///< write a PNG of the last frame here
    std::string controls;     ///< "simple" or "touch"; empty: the player's setting
    std::string inputScript;  ///< replay this input timeline
    std::string recordInput;  ///< record the session's input here
    std::string projectRoot;  ///< empty: the working folder if it holds content/, else the source tree
    bool autoplay = false;         ///< the pilot plays (src/autoplay/)
    std::string autoplayLevels;    ///< "A-B": the levels it plays in order; empty: level 0
    std::optional<double> soakHours;  ///< loop through the levels for this many hours of game time
    std::string autoplaySummary;   ///< write the JSON summary of the run here too
};

/// Parses argv; returns an exit code to stop with (0 after --help, 2 on bad options), or nothing to go on.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

/// False, with the reason, when an output of the run would overwrite the input script it replays.
bool CheckOutputPaths(const AppOptions& options, std::string& error);

}  // namespace skyline
