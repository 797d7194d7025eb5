/*
 * Runs the command line inside the test process and, for autoplay, returns the exit code together
 * with the JSON summary. RunAutoplay uses one scratch folder as the data folder and for the
 * summary file, so it must read the summary before returning, when the folder is removed.
 */
#include "support/SkylineCommand.h"

#include <fstream>

#include "app/App.h"
#include "support/ScratchFolder.h"

namespace sky::test {

int RunSkyline(std::vector<std::string> args) {
    args.insert(args.begin(), "skyline");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return skyline::RunApp(static_cast<int>(argv.size()), argv.data());
}

AutoplayOutcome RunAutoplay(const std::string& levels, double seconds, const std::vector<std::string>& extra) {
    // A fresh store: the first start's tour plays, and the pilot skips it as a player may.
    ScratchFolder folder{"skyline-autoplay"};
    const std::string summaryPath = (folder / "summary.json").string();
    AutoplayOutcome outcome;
    std::vector<std::string> args = {"--headless",    "--autoplay", "--autoplay-levels",    levels,
                                     "--data-dir",    folder.Path().string(), "--seconds", std::to_string(seconds),
                                     "--autoplay-summary", summaryPath, "--log-level", "warning"};
    args.insert(args.end(), extra.begin(), extra.end());
    outcome.exitCode = RunSkyline(std::move(args));
    std::ifstream in(summaryPath);
    // Without a file the summary stays null; malformed JSON yields a discarded value, because
    // parse exceptions are turned off.
    if (in)
        outcome.summary = nlohmann::json::parse(in, nullptr, false);
    return outcome;
}

}  // namespace sky::test
