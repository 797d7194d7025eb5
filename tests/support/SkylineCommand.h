#pragma once
// Runs the skyline command line in this process, as the shell would start it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::test {

/// RunApp with "skyline" and these arguments; the exit code.
int RunSkyline(std::vector<std::string> args);

/// The autoplay pilot's run of `levels` ("0-4") headless, with a fresh data folder, capped at `seconds` of
/// game time; `extra` options follow (a soak's "--soak", "0.1").
struct AutoplayOutcome {
    int exitCode = -1;
    nlohmann::json summary;  ///< the JSON summary it wrote (null when none)
};
AutoplayOutcome RunAutoplay(const std::string& levels, double seconds, const std::vector<std::string>& extra = {});

}  // namespace sky::test
