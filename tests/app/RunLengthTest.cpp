// Where a run given --frames or --seconds ends, with the game running, slowed and stopped.
#include <gtest/gtest.h>

#include "app/RunLength.h"

namespace skyline {
namespace {

// Runs frames of `frameTime` real seconds at `timeScale` until the run ends; returns how many ran.
int64_t FramesUntilEnd(RunLength& length, sky::Time& time, float frameTime, float timeScale, int64_t cap = 100000) {
    time.timeScale = timeScale;
    for (int64_t frame = 0; frame < cap; ++frame) {
        const bool last = length.EndsWith(time, frameTime);
        time.deltaTime = frameTime * timeScale;
        time.time += time.deltaTime;
        ++time.frameCount;
        length.Count(time, frameTime);
        if (last)
            return frame + 1;
    }
    return cap;
}

TEST(RunLengthTest, SecondsCountGameTimeWhileItRunsAndRealTimeWhileItStandsStill) {
    struct Case {
        float timeScale;
        int64_t frames;  // frames of 0.1 s real time in a 2 s run
    };
    for (const Case& c : {Case{1.0f, 20}, Case{0.5f, 40}, Case{0.0f, 20}}) {
        SCOPED_TRACE(c.timeScale);
        RunLength length(std::nullopt, 2.0);
        sky::Time time;
        EXPECT_EQ(c.frames, FramesUntilEnd(length, time, 0.1f, c.timeScale));
    }
}

TEST(RunLengthTest, AGameStoppedHalfWayStillEndsTheRun) {
    // The success dialog stops game time after 1 s of a 2 s run; the rest then passes in real time.
    RunLength length(std::nullopt, 2.0);
    sky::Time time;
    ASSERT_EQ(10, FramesUntilEnd(length, time, 0.1f, 1.0f, 10));
    ASSERT_FALSE(length.EndsWith(time, 0.0f));
    EXPECT_EQ(10, FramesUntilEnd(length, time, 0.1f, 0.0f));
}

TEST(RunLengthTest, FramesEndTheRunWhateverTheClock) {
    RunLength length(3, std::nullopt);
    sky::Time time;
    EXPECT_EQ(3, FramesUntilEnd(length, time, 0.1f, 0.0f));
    RunLength endless(std::nullopt, std::nullopt);
    EXPECT_EQ(500, FramesUntilEnd(endless, time, 0.1f, 1.0f, 500));
}

}  // namespace
}  // namespace skyline
