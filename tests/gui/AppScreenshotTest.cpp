// `skyline --screenshot FILE --frames N` in a real window: a PNG of the last frame, then exit 0.
#include <gtest/gtest.h>

#include "app/App.h"
#include "support/Picture.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

TEST(AppScreenshotTest, WritesAPngOfTheLastFrameAndExits) {
    sky::test::ScratchFolder folder{"skyline-screenshot-test"};
    const std::string shot = (folder / "shot.png").string();
    std::vector<std::string> args = {
        "skyline",  "--scene",    sky::test::SourceDir() + "/tests/fixtures/scenes/RedBox.scene.json",
        "--frames", "5",          "--screenshot",
        shot,       "--data-dir", folder.Path().string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ASSERT_EQ(0, RunApp(static_cast<int>(argv.size()), argv.data()));
    const sky::test::Picture picture = sky::test::Picture::Read(shot);
    ASSERT_EQ(1280, picture.width);
    ASSERT_EQ(720, picture.height);
    const uint8_t* centre = picture.At(640, 360);
    EXPECT_GT(centre[0], 150);  // the red box fills the middle of the picture
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
}

}  // namespace
}  // namespace skyline
