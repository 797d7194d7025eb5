// The first three levels won by the committed input scripts, each in a process of its own on one data folder,
// the way a player comes back to the game: the first starts in the play scene on a fresh folder (the tour is
// skipped, the first level played and won); each later one starts at the main menu, continues from the saved
// level, skips the tour and wins that level (the third puts the rate prompt off with Escape). Every dump shows the reward paid and the next level opened on
// top of what the run before it saved, and a last process with no input reads the same progress back.
#include <fstream>

#include <gtest/gtest.h>

#include "app/App.h"
#include "flow/GlobalScripts.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

int RunSkyline(std::vector<std::string> args) {
    args.insert(args.begin(), "skyline");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return RunApp(static_cast<int>(argv.size()), argv.data());
}

bool ActiveInDump(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump["objects"]) {
        if (object["path"] == path)
            return object["active"].get<bool>();
    }
    ADD_FAILURE() << "no object " << path << " in the dump";
    return false;
}

TEST(LevelDemosTest, TheFirstThreeLevelsAreWonOneProcessAfterTheOther) {
    sky::test::ScratchFolder folder{"skyline-level-demos"};
    sky::test::LogCapture log;
    struct Run {
        const char* script;  // empty: no input, only the saved progress read back
        const char* scene;
        int frames;
        int currency, unlocked, mission;  // the saved progress after the run
    };
    const Run runs[] = {
        {"content/demos/level-1.input.json", "MainPlayScene", 1560, 1000, 1, 1},
        {"content/demos/level-2.input.json", "MainMenu_664", 2160, 2000, 2, 2},
        {"content/demos/level-3.input.json", "MainMenu_664", 2680, 3000, 3, 3},
        {"", "MainMenu_664", 2, 3000, 3, 3},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.script);
        GlobalScripts::CurrLevelIndex = 0;  // as in a process of its own
        const std::string dump = (folder / "state.json").string();
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         run.scene,
                                         "--frames",
                                         std::to_string(run.frames),
                                         "--data-dir",
                                         folder.Path().string(),
                                         "--dump-state",
                                         dump};
        if (*run.script) {
            args.push_back("--input-script");
            args.push_back(sky::test::SourceDir() + "/" + run.script);
        }
        ASSERT_EQ(0, RunSkyline(args));
        const nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
        const nlohmann::json& saved = state["preferences"];
        EXPECT_EQ(saved.value("Total_Currency", 0), run.currency);
        EXPECT_EQ(saved.value("Unlocked", 0), run.unlocked);
        EXPECT_EQ(saved.value("CurrentMission", 0), run.mission);
        if (*run.script) {
            EXPECT_EQ(state["scene"], "MainPlayScene");
            EXPECT_TRUE(ActiveInDump(state, "Dialogs/Success")) << "the run ends on the won level's dialog";
        }
    }
    GlobalScripts::CurrLevelIndex = 0;
}

}  // namespace
}  // namespace skyline
