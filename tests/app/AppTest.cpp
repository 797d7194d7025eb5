// The skyline command line, run in-process headless.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <thread>

#include <unistd.h>

#include "app/App.h"
#include "app/StopSignals.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SkylineCommand.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::test::RunSkyline;

// GoogleTest builds a new fixture for each test, so runs within one test share the folder and the
// captured log, while separate tests do not.
class AppTest : public testing::Test {
protected:
    sky::test::ScratchFolder m_folder{"skyline-app-test"};
    sky::test::LogCapture m_log;
    const std::string m_scene = sky::test::SourceDir() + "/tests/fixtures/scenes/Spinning.scene.json";
};

TEST_F(AppTest, HeadlessRunForSecondsWritesTheStateDump) {
    const std::string dump = (m_folder / "out.json").string();
    ASSERT_EQ(0, RunSkyline({"--headless", "--scene", m_scene, "--seconds", "5", "--data-dir",
                             m_folder.Path().string(), "--dump-state", dump}));
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ("Spinning", state["scene"]);
    // A run ends on a whole frame, so its time may miss 5.0 by as much as one frame at 60 Hz.
    EXPECT_NEAR(5.0, state["time"].get<double>(), 1.0 / 60.0);
    const auto& objects = state["objects"];
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ("Crate", objects[1]["path"]);
    // Index 1 of the position is y. The five seconds have to be long enough for the crate to fall
    // and settle, or this height is still changing.
    EXPECT_NEAR(0.5, objects[1]["position"][1].get<double>(),
                0.05);  // it fell and came to rest on the ground
    EXPECT_EQ(5.0, objects[1]["components"]["Rigidbody"]["mass"]);
}

TEST_F(AppTest, HeadlessRunStopsCleanlyOnSigintAndSigterm) {
    // A run with no end of its own, stopped from outside: it finishes the frame, writes its dump and exits 0.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        // The signal number goes into the file name, so the second pass cannot read the dump left
        // by the first.
        const std::string dump = (m_folder / ("stopped" + std::to_string(signal) + ".json")).string();
        // RunSkyline returns only when the run is over, so it needs a thread of its own while this
        // one sends the signal. The lambda holds dump by reference; that works because run is
        // declared later and its destructor, coming from std::async, waits for the thread before
        // dump goes away.
        auto run = std::async(std::launch::async, [&] {
            return RunSkyline({"--headless", "--scene", m_scene, "--data-dir", m_folder.Path().string(),
                               "--dump-state", dump});
        });
        // Signalled only once the run listens: before that the default action would end the test program.
        for (int wait = 0; wait < 2000 && !StopSignals::Listening(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop gives up after 2000 waits of 10 ms, about 20 s. Returning here keeps the signal
        // from being sent while nobody listens.
        ASSERT_TRUE(StopSignals::Listening());
        // Leaves the run time to get through some frames, since the dump is expected to show a
        // time above zero.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The signal goes to the whole process, so the system may deliver it on either thread.
        ASSERT_EQ(0, kill(getpid(), signal));
        // The bounded wait reports a run that ignored the signal; get() alone would block without
        // a word.
        ASSERT_EQ(std::future_status::ready, run.wait_for(std::chrono::seconds(20)))
            << "the run did not stop";
        EXPECT_EQ(0, run.get());
        std::ifstream in(dump);
        ASSERT_TRUE(in.good()) << "no dump at " << dump;
        const nlohmann::json state = nlohmann::json::parse(in);
        EXPECT_EQ("Spinning", state["scene"]);
        EXPECT_GT(state["time"].get<double>(), 0.0);
    }
}

// Exit code 1 stands for a run that could not start, such as an unknown scene, and 2 for options
// that do not fit together, such as a screenshot without a window.
TEST_F(AppTest, BadStartsExitNonZeroWithAReason) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--headless", "--scene", "NoSuchScene", "--frames", "1"}, 1, "cannot start scene NoSuchScene"},
        {{"--headless", "--screenshot", "x.png", "--frames", "1"}, 2, "--screenshot needs a window"},
        {{"--headless", "--scene", "0", "--input-script", "/nonexistent.json", "--frames", "1"},
         1,
         "/nonexistent.json"},
    };
    // Taken by non-const reference because the data folder is appended to the case's own
    // arguments.
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.args.push_back("--data-dir");
        c.args.push_back(m_folder.Path().string());
        EXPECT_EQ(c.exitCode, RunSkyline(c.args));
        EXPECT_TRUE(m_log.Contains(c.message));
    }
    // Here the exact code is left open: a negative frame count just has to fail, while asking for
    // help counts as success.
    EXPECT_NE(0, RunSkyline({"--frames", "-3"}));
    EXPECT_EQ(0, RunSkyline({"--help"}));
}

TEST_F(AppTest, HostileCommandLinesAreRefusedBeforeTheRun) {
    const std::string script = (m_folder / "script.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before a run opens it.
    std::ofstream(script) << R"({"events": []})";
    const std::string data = m_folder.Path().string();
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than an
    // unsigned 64-bit seed can hold, and 1e400 is too large for a double. The path with "." in the
    // middle spells the script's path differently, so comparing the two texts would not reveal
    // that they are the same file.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Null where the exit code alone is checked.
        const char* message;
    } cases[] = {
        {{"--scene", "99999999999999999999"},
         1,
         "no scene at build index 99999999999999999999 (expected 0..5"},
        {{"--scene", "6"}, 1, "no scene at build index 6"},
        {{"--seconds", "nan"}, 2, nullptr},
        {{"--seconds", "inf"}, 2, nullptr},
        {{"--seconds", "-1"}, 2, nullptr},
        {{"--seconds", "0"}, 2, nullptr},
        {{"--seconds", "1e400"}, 2, nullptr},
        {{"--frames", "99999999999999999999"}, 2, nullptr},
        {{"--frames", "0"}, 2, nullptr},
        {{"--seed", "-1"}, 2, nullptr},
        {{"--seed", "18446744073709551616"}, 2, nullptr},
        {{"--data-dir", ""}, 2, nullptr},
        {{"--dump-state", ""}, 2, nullptr},
        {{"--input-script", script, "--record-input", (m_folder / "." / "script.json").string()},
         2,
         "names the input script being replayed"},
        {{"--input-script", script, "--dump-state", script}, 2, "names the input script being replayed"},
        {{"--input-script", script, "--autoplay", "--autoplay-summary", script},
         2,
         "names the input script being replayed"},
    };
    for (Case& c : cases) {
        // Reads two arguments, so a new case needs at least an option and its value.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data};
        // The option under test must not appear twice, so these cases start from a line without
        // --frames and --data-dir and take their short length from --seconds.
        if (c.args[0] == "--frames" || c.args[0] == "--data-dir")
            args = {"--headless", "--seconds", "0.1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(c.exitCode, RunSkyline(args));
        if (c.message) {
            EXPECT_TRUE(m_log.Contains(c.message));
        }
    }
    // The script must still hold its original text: a refusal that came after opening the output
    // would have truncated it.
    std::ifstream in(script);
    EXPECT_EQ(R"({"events": []})", std::string(std::istreambuf_iterator<char>(in), {}));
}

// Covers both moments of failure. On Linux /dev/full opens normally but fails each write for lack
// of space, while a directory or a path in a missing folder already fails at creation.
TEST_F(AppTest, AnOutputThatCannotBeWrittenFailsTheRun) {
    const std::string data = m_folder.Path().string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--dump-state", "/dev/full"},
         "state dump /dev/full: cannot write the file (No space left on device)"},
        {{"--record-input", "/dev/full"},
         "recording /dev/full: cannot write the file (No space left on device)"},
        {{"--dump-state", data}, "cannot create the file (Is a directory)"},
        {{"--record-input", data + "/missing/folder/x.json"}, "x.json: cannot create the file (No such file"},
        {{"--autoplay", "--autoplay-summary", "/dev/full"},
         "autoplay summary: /dev/full: cannot write the file (No space left on device)"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--headless", "--scene",    m_scene, "--frames",
                                         "2",          "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The command line itself is valid, so the code is 1 and not the 2 of a refused option.
        EXPECT_EQ(1, RunSkyline(args));
        EXPECT_TRUE(m_log.Contains(c.message));
    }
}

TEST_F(AppTest, TheSameSeedAndInputGiveTheSameRun) {
    auto runOnce = [&](const std::string& name) {
        const std::string dump = (m_folder / name).string();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // must return the parsed dump.
        EXPECT_EQ(0, RunSkyline({"--headless", "--scene", m_scene, "--frames", "120", "--seed", "7",
                                 "--data-dir", m_folder.Path().string(), "--dump-state", dump}));
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    };
    // Parsed values are compared, so layout does not matter, but numbers must match exactly, with
    // no tolerance.
    EXPECT_EQ(runOnce("a.json"), runOnce("b.json"));
}

}  // namespace
}  // namespace skyline
