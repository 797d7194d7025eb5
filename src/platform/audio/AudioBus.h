#pragma once
// The volume groups of sounds: each has its own volume under the master volume (the options' music and
// effects sliders).

#include <utility>

#include "platform/scene/FieldCodec.h"

namespace sky {

enum class AudioBus { Effects, Music };
inline constexpr int kAudioBusCount = 2;

}  // namespace sky

/// Content names of the buses.
template <>
struct sky::EnumNames<sky::AudioBus> {
    static constexpr std::pair<sky::AudioBus, const char*> kValues[] = {{sky::AudioBus::Effects, "Effects"},
                                                                        {sky::AudioBus::Music, "Music"}};
};
