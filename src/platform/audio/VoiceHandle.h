#pragma once
// Names one voice of the audio system; it stops matching once the voice has ended and its slot is reused.

#include <cstdint>

namespace sky {

struct VoiceHandle {
    int slot = -1;            ///< −1: no voice
    uint32_t generation = 0;  ///< the slot's use when the voice started

    bool IsSet() const { return slot >= 0; }
    bool operator==(const VoiceHandle&) const = default;
};

}  // namespace sky
