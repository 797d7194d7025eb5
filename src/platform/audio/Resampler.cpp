#include "platform/audio/Resampler.h"

#include <algorithm>
#include <cmath>

namespace sky::Resampler {

size_t SlowedFrameCount(size_t frames, float pitch) {
    if (frames == 0)
        return 0;
    // The last output frame may sit exactly on the last input frame; a hair of tolerance keeps a pitch such
    // as 0.1 (not exact in binary) from losing that frame.
    return static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / pitch + 1e-6)) + 1;
}

namespace {

// Output frames [0, count) read input positions j × step (32.32 fixed point) of `frames` frames, blended in
// 16-bit integer steps and rounded to the nearest (halves upward). Frames whose next input frame exists run
// in a loop without clamps; `Width` channels a frame, known at compile time for the common cases.
template <size_t Width>
void Stretch(const int16_t* in, size_t frames, size_t width, uint64_t step, int16_t* out, size_t count) {
    const size_t channels = Width != 0 ? Width : width;
    auto blend = [](int64_t a, int64_t b, int64_t t) {
        return static_cast<int16_t>(a + (((b - a) * t + 32768) >> 16));
    };
    uint64_t position = 0;
    size_t j = 0;
    for (; j < count && (position >> 32) + 1 < frames; ++j, position += step) {
        const int16_t* here = in + (position >> 32) * channels;
        const int64_t t = static_cast<int64_t>((position >> 16) & 0xffff);
        for (size_t c = 0; c < channels; ++c)
            out[j * channels + c] = blend(here[c], here[channels + c], t);
    }
    // At and past the last input frame: that frame, held.
    for (; j < count; ++j) {
        for (size_t c = 0; c < channels; ++c)
            out[j * channels + c] = in[(frames - 1) * channels + c];
    }
}

}  // namespace

bool Slow(std::span<const int16_t> in, int channels, float pitch, std::vector<int16_t>& out) {
    out.clear();
    if (!(pitch > 0.0f && pitch <= 1.0f) || channels <= 0 || in.size() % static_cast<size_t>(channels) != 0)
        return false;
    const size_t width = static_cast<size_t>(channels);
    const size_t frames = in.size() / width;
    const size_t slowed = SlowedFrameCount(frames, pitch);
    out.resize(slowed * width);
    if (slowed == 0)
        return true;
    // Fixed point and integer blends: the copy of a long effect is made in the frame its first slowed sound
    // starts, so it has to be quick.
    const uint64_t step = static_cast<uint64_t>(std::llround(static_cast<double>(pitch) * 4294967296.0));
    switch (width) {
        case 1:
            Stretch<1>(in.data(), frames, width, step, out.data(), slowed);
            break;
        case 2:
            Stretch<2>(in.data(), frames, width, step, out.data(), slowed);
            break;
        default:
            Stretch<0>(in.data(), frames, width, step, out.data(), slowed);
            break;
    }
    return true;
}

}  // namespace sky::Resampler
