// The F3 frame-rate counter: averages over half a second of real time and remembers the slowest frame.
#include "platform/ui/FrameRateMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

TEST(FrameRateMeterTest, AveragesOverHalfASecondAndNamesTheWorstFrame) {
    FrameRateMeter meter;
    EXPECT_EQ(meter.FramesPerSecond(), 0.0f);
    EXPECT_STREQ(meter.Text(), "") << "nothing to show before the first window ends";
    meter.Add(0.0f);  // a first frame without a duration counts for nothing
    for (int frame = 0; frame < 29; ++frame) meter.Add(1.0f / 60.0f);
    meter.Add(0.05f);  // one hitch
    EXPECT_NEAR(meter.FramesPerSecond(), 30.0f / (29.0f / 60.0f + 0.05f), 1e-3f);
    EXPECT_EQ(std::string(meter.Text()), "56 fps  17.8 ms (worst 50.0 ms)");
    for (int frame = 0; frame < 30; ++frame) meter.Add(1.0f / 30.0f);
    EXPECT_NEAR(meter.FramesPerSecond(), 30.0f, 1e-3f) << "each window starts afresh";
    EXPECT_EQ(std::string(meter.Text()), "30 fps  33.3 ms (worst 33.3 ms)");
}

}  // namespace
}  // namespace sky
