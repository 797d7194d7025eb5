// Slowing 16-bit PCM for the slow-motion copies of clips: lengths, interpolated values, channels kept apart,
// and the inputs it refuses.
#include "platform/audio/Resampler.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace sky {
namespace {

struct Case {
    const char* name;
    std::vector<int16_t> in;
    int channels;
    float pitch;
    std::vector<int16_t> out;  ///< what it becomes (empty where it is refused)
};

TEST(ResamplerTest, StretchesBetweenTheInputSamples) {
    const Case cases[] = {
        {"pitch 1 copies", {5, -7, 9}, 1, 1.0f, {5, -7, 9}},
        {"half pitch puts midpoints between", {0, 100, -100}, 1, 0.5f, {0, 50, 100, 0, -100}},
        {"a quarter, rounded to the nearest", {0, 10}, 1, 0.25f, {0, 3, 5, 8, 10}},
        {"stereo channels are interpolated apart", {0, 1000, 100, -1000}, 2, 0.5f, {0, 1000, 50, 0, 100, -1000}},
        {"full scale stays in range", {32767, -32767}, 1, 0.5f, {32767, 0, -32767}},
        {"0.1 is not exact in binary: the last frame stays", {0, 10}, 1, 0.1f,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a pitch that does not divide evenly stops at the last frame", {0, 30, 60}, 1, 0.8f, {0, 24, 48}},
        {"one frame stays one frame", {42, 43}, 2, 0.3f, {42, 43}},
        {"nothing in, nothing out", {}, 2, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> out{1, 2, 3};  // whatever it held is replaced
        ASSERT_TRUE(Resampler::Slow(c.in, c.channels, c.pitch, out));
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(out.size(), Resampler::SlowedFrameCount(c.in.size() / c.channels, c.pitch) * c.channels);
    }
}

TEST(ResamplerTest, LengthGrowsByOneOverThePitch) {
    // A second of 44.1 kHz sound at the slow-motion pitches lasts 1 / pitch seconds, to the frame.
    for (float pitch : {0.45f, 0.5f, 0.7f, 0.95f}) {
        const size_t frames = Resampler::SlowedFrameCount(44100, pitch);
        EXPECT_NEAR(static_cast<double>(frames) / 44100.0, 1.0 / pitch, 1.0 / 44100.0 / pitch + 1e-9) << pitch;
    }
}

TEST(ResamplerTest, RefusesWhatItCannotSlow) {
    const Case cases[] = {
        {"pitch 0", {1, 2}, 1, 0.0f, {}},
        {"negative pitch", {1, 2}, 1, -0.5f, {}},
        {"faster than the clip", {1, 2}, 1, 1.5f, {}},
        {"not a number", {1, 2}, 1, std::numeric_limits<float>::quiet_NaN(), {}},
        {"no channels", {1, 2}, 0, 0.5f, {}},
        {"half a stereo frame", {1, 2, 3}, 2, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> out{1};
        EXPECT_FALSE(Resampler::Slow(c.in, c.channels, c.pitch, out));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace sky
