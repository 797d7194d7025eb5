#include "platform/input/EdgeTracker.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

struct Frame {
    bool rawBefore;  // device state reported before the latch
    bool held, down, up;
};

// One button across frames: press, hold, release, and a tap shorter than a frame.
TEST(EdgeTrackerTest, EdgesAcrossFrames) {
    const Frame frames[] = {
        {false, false, false, false}, {true, true, true, false},    {true, true, false, false},
        {false, false, false, true},  {false, false, false, false},
    };
    EdgeTracker tracker(3);
    for (size_t i = 0; i < std::size(frames); ++i) {
        tracker.SetRaw(1, frames[i].rawBefore);
        tracker.Latch();
        EXPECT_EQ(tracker.Held(1), frames[i].held) << "frame " << i;
        EXPECT_EQ(tracker.Down(1), frames[i].down) << "frame " << i;
        EXPECT_EQ(tracker.Up(1), frames[i].up) << "frame " << i;
        EXPECT_FALSE(tracker.Held(0) || tracker.Down(2)) << "other buttons untouched, frame " << i;
    }
}

TEST(EdgeTrackerTest, TapBetweenLatchesIsHeldForOneFrame) {
    EdgeTracker tracker(1);
    tracker.Latch();
    tracker.SetRaw(0, true);
    tracker.SetRaw(0, false);
    tracker.Latch();
    EXPECT_TRUE(tracker.Held(0));
    EXPECT_TRUE(tracker.Down(0));
    tracker.Latch();
    EXPECT_FALSE(tracker.Held(0));
    EXPECT_TRUE(tracker.Up(0));
}

TEST(EdgeTrackerTest, EdgesStayUntilTheNextLatchAndResizeKeepsStates) {
    EdgeTracker tracker(70);
    tracker.SetRaw(65, true);
    tracker.Latch();
    tracker.SetRaw(65, false);  // released mid-frame: this frame's view does not change
    EXPECT_TRUE(tracker.Down(65));
    EXPECT_TRUE(tracker.Held(65));
    tracker.Resize(200);
    EXPECT_TRUE(tracker.Held(65));
    EXPECT_FALSE(tracker.Held(150));
    tracker.SetRaw(500, true);  // out of range is ignored
    tracker.Latch();
    EXPECT_TRUE(tracker.Up(65));
}

}  // namespace
}  // namespace sky
