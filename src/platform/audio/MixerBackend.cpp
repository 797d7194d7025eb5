/*
 * Turns voice starts, stops and per-ear gains into SDL2_mixer channel calls. Open obtains the
 * shared device and builds the back end around it, and the destructor gives that output back. Both
 * hold the device's lock while they do so, because OpenOutput and ReleaseOutput do not take it
 * themselves.
 */
#include "platform/audio/MixerBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerDevice.h"

namespace sky {

std::unique_ptr<MixerBackend> MixerBackend::Open(int slots, std::string& error) {
    MixerDevice& device = MixerDevice::Instance();
    std::lock_guard lock(device.Lock());
    if (!device.OpenOutput(slots, error))
        return nullptr;
    // Built only after the output has opened, so a failed Open runs no destructor and releases
    // nothing.
    return std::unique_ptr<MixerBackend>(new MixerBackend(slots));
}

MixerBackend::MixerBackend(int slots) : m_applied(static_cast<size_t>(slots)) {}

MixerBackend::~MixerBackend() {
    MixerDevice& device = MixerDevice::Instance();
    std::lock_guard lock(device.Lock());
    device.ReleaseOutput();
}

void MixerBackend::Start(int slot, const AudioClip& clip, bool loop, StereoGains gains) {
    // Gains first, so the first mixed buffer is already at the right level.
    SetGains(slot, gains);
    // The last argument counts repeats: -1 loops until halted, 0 plays the clip once.
    Mix_PlayChannel(slot, clip.Chunk(), loop ? -1 : 0);
}

void MixerBackend::SetGains(int slot, StereoGains gains) {
    // The channel volume carries the louder ear; the panning effect scales the other ear relative to it.
    const float loudest = std::clamp(std::max(gains.left, gains.right), 0.0f, 1.0f);
    // Gains of 0.5 left and 0.25 right give volume 64, left 255 and right 128.
    ChannelLevels levels{static_cast<int>(std::lround(loudest * MIX_MAX_VOLUME)), 255, 255};
    // At silence there is no ratio to take, so both sides stay at 255 and the division by zero is
    // avoided.
    if (loudest > 0.0f) {
        levels.left = static_cast<int>(std::lround(std::clamp(gains.left / loudest, 0.0f, 1.0f) * 255.0f));
        levels.right = static_cast<int>(std::lround(std::clamp(gains.right / loudest, 0.0f, 1.0f) * 255.0f));
    }
    ChannelLevels& applied = m_applied[static_cast<size_t>(slot)];
    if (levels == applied)
        return;
    if (levels.volume != applied.volume)
        Mix_Volume(slot, levels.volume);
    if (levels.left != applied.left || levels.right != applied.right) {
        Mix_SetPanning(slot, static_cast<Uint8>(levels.left), static_cast<Uint8>(levels.right));
    }
    applied = levels;
}

void MixerBackend::Stop(int slot) {
    Mix_HaltChannel(slot);
}

bool MixerBackend::IsPlaying(int slot) const {
    return Mix_Playing(slot) != 0;
}

}  // namespace sky
