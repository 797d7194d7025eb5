#pragma once
// Plays 16-bit interleaved PCM slower: the samples stretched by 1 / `pitch` with linear interpolation, so the
// sound is lower by the same factor and lasts that much longer (a tape played slow). Used for the slowed
// copies of clips that sound while game time runs slowed.

#include <cstdint>
#include <span>
#include <vector>

namespace sky {

namespace Resampler {

/// The number of frames `frames` input frames become at `pitch`: output frame j reads input position
/// j × pitch, up to the last input frame.
size_t SlowedFrameCount(size_t frames, float pitch);

/// Writes `in` (interleaved, `channels` samples a frame) played at `pitch` into `out`, replacing what it held.
/// `pitch` must lie in (0, 1]; 1 copies. False, leaving `out` empty, for a pitch outside that range, no
/// channels, or a buffer that is not whole frames.
bool Slow(std::span<const int16_t> in, int channels, float pitch, std::vector<int16_t>& out);

}  // namespace Resampler

}  // namespace sky
