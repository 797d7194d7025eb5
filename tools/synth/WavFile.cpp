/*
 * Builds the whole WAV image in memory, header first and then the samples, and hands it to the
 * stream in one write. The header's sizes come from the sample count, before any sample is
 * converted, so nothing is patched afterwards.
 */
#include "WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace synth {

namespace {

// RIFF fields are little-endian whatever the machine.
void PutU32(std::string& out, uint32_t value) {
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

bool WriteWav(const std::string& path, const SampleBuffer& buffer, std::string& error) {
    constexpr uint16_t kChannels = 1;
    constexpr uint16_t kBitsPerSample = 16;
    constexpr uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    // Two bytes per mono sample, so one second (44100 samples) takes 88200.
    const uint32_t dataBytes = static_cast<uint32_t>(buffer.Size()) * kBlockAlign;

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: 36 more header bytes, then the samples.
    PutU32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);  // size of the PCM format chunk
    PutU16(bytes, 1);   // PCM
    PutU16(bytes, kChannels);
    PutU32(bytes, SampleBuffer::kSampleRate);
    PutU32(bytes, SampleBuffer::kSampleRate * kBlockAlign);
    PutU16(bytes, kBlockAlign);
    PutU16(bytes, kBitsPerSample);
    bytes += "data";
    PutU32(bytes, dataBytes);
    for (float sample : buffer.Samples()) {
        // Clamping first keeps the scaled value within 16 bits: 1 gives 32767 and -1 gives -32767.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        PutU16(bytes, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "synth: cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        error = "synth: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace synth
