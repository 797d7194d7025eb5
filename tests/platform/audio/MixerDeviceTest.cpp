// The sound device probe on a machine that may have no sound at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/audio/MixerDevice.h"
#include "support/ScratchFolder.h"

namespace sky::test {
namespace {

/// Everything written to the process's stderr (file descriptor 2, where C libraries print) while `run` runs.
template <typename Run>
std::string CapturedStderr(const std::string& file, Run run) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* sink = std::fopen(file.c_str(), "w");
    dup2(fileno(sink), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(sink);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MixerDeviceTest, OpeningTheSoundDevicePrintsNothingOfItsOwn) {
    // With or without a sound card the outcome is ours to report: the ALSA library's own lines
    // ("ALSA lib pcm.c:...: Unknown PCM default") must not reach the terminal before it.
    ScratchFolder folder("mixer-device-test");
    std::string error;
    bool opened = false;
    const std::string printed = CapturedStderr((folder / "stderr.txt").string(), [&] {
        opened = MixerDevice::Instance().OpenOutput(8, error);
        MixerDevice::Instance().ReleaseOutput();
    });
    EXPECT_EQ(printed, "") << (opened ? "device opened" : "no device: " + error);
}

}  // namespace
}  // namespace sky::test
