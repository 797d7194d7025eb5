// `skyline --screenshot FILE --frames N` in a real window: a PNG of the last frame, then exit 0; a screenshot
// that cannot be written fails the run.
#include <gtest/gtest.h>

#include "app/App.h"
#include "support/LogCapture.h"
#include "support/Picture.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

// Runs five frames of the red-box scene and asks for a screenshot at `shot`.
int RunWithScreenshot(const sky::test::ScratchFolder& folder, const std::string& shot) {
    std::vector<std::string> args = {
        "skyline",  "--scene",    sky::test::SourceDir() + "/tests/fixtures/scenes/RedBox.scene.json",
        "--frames", "5",          "--screenshot",
        shot,       "--data-dir", folder.Path().string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return RunApp(static_cast<int>(argv.size()), argv.data());
}

TEST(AppScreenshotTest, WritesAPngOfTheLastFrameAndExits) {
    sky::test::ScratchFolder folder{"skyline-screenshot-test"};
    const std::string shot = (folder / "shot.png").string();
    ASSERT_EQ(0, RunWithScreenshot(folder, shot));
    const sky::test::Picture picture = sky::test::Picture::Read(shot);
    ASSERT_EQ(1280, picture.width);
    ASSERT_EQ(720, picture.height);
    const uint8_t* centre = picture.At(640, 360);
    EXPECT_GT(centre[0], 150);  // the red box fills the middle of the picture
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
}

TEST(AppScreenshotTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    sky::test::ScratchFolder folder{"skyline-screenshot-test"};
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.Path().string(), "Is a directory"},
        {(folder / "missing/shot.png").string(), "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        sky::test::LogCapture log;
        EXPECT_EQ(1, RunWithScreenshot(folder, c.path));
        EXPECT_TRUE(log.Contains("render: screenshot " + c.path + ": ")) << "no error names the path";
        EXPECT_TRUE(log.Contains(c.reason));
        EXPECT_TRUE(log.Contains("skyline: the screenshot " + c.path + " was not written"));
    }
}

}  // namespace
}  // namespace skyline
