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

bool Slow(std::span<const int16_t> in, int channels, float pitch, std::vector<int16_t>& out) {
    out.clear();
    if (!(pitch > 0.0f && pitch <= 1.0f) || channels <= 0 || in.size() % static_cast<size_t>(channels) != 0)
        return false;
    const size_t width = static_cast<size_t>(channels);
    const size_t frames = in.size() / width;
    const size_t slowed = SlowedFrameCount(frames, pitch);
    out.resize(slowed * width);
    for (size_t j = 0; j < slowed; ++j) {
        const double position = static_cast<double>(j) * pitch;
        const size_t i = std::min(static_cast<size_t>(position), frames - 1);
        const size_t next = std::min(i + 1, frames - 1);
        const float t = static_cast<float>(position - static_cast<double>(i));
        for (size_t c = 0; c < width; ++c) {
            const float a = in[i * width + c];
            const float b = in[next * width + c];
            out[j * width + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return true;
}

}  // namespace sky::Resampler
