#pragma once
// Writes a SampleBuffer as a 16-bit PCM mono RIFF/WAVE file.

#include <string>

#include "SampleBuffer.h"

namespace synth {

/// Writes `buffer` to `path` (samples clipped to −1..1); false with a message naming the file otherwise.
bool WriteWav(const std::string& path, const SampleBuffer& buffer, std::string& error);

}  // namespace synth
