#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "platform/core/Log.h"

namespace sky {

namespace {

constexpr int kChunkSize = 1024;  // output buffer in sample frames: ~23 ms of latency
constexpr int kDecodeOnlyVoices = 8;

// ALSA's library prints its own complaints ("ALSA lib pcm.c:...: Unknown PCM default") straight to the
// process's stderr while SDL probes for a sound device; what matters reaches us through SDL's error text and
// the game's own warning. So the probe runs with stderr parked on /dev/null.
class QuietStderr {
public:
    QuietStderr() : m_saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr() {
        if (m_saved < 0)
            return;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved;
};

}  // namespace

MixerDevice& MixerDevice::Instance() {
    static MixerDevice device;
    return device;
}

MixerDevice::~MixerDevice() {
    Close();
    Mix_Quit();
}

bool MixerDevice::EnsureOpen(std::string& error) {
    return m_open || Open(true, kDecodeOnlyVoices, error);
}

bool MixerDevice::OpenOutput(int voices, std::string& error) {
    if (m_onDevice)
        return Mix_AllocateChannels(voices) == voices;
    Close();
    if (Open(false, voices, error))
        return true;
    std::string dummyError;
    if (!Open(true, voices, dummyError))
        error += "; the silent driver failed too: " + dummyError;
    return false;
}

void MixerDevice::ReleaseOutput() {
    if (m_onDevice)
        Close();
}

bool MixerDevice::Open(bool dummy, int voices, std::string& error) {
    // The hint picks the driver when the audio subsystem starts; the override beats SDL_AUDIODRIVER in the
    // environment, which is what the dummy driver must do. For the real device the user's choice stands.
    if (dummy) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    std::optional<QuietStderr> quiet;
    if (!dummy)
        quiet.emplace();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = Concat("cannot start SDL audio", dummy ? " (dummy driver)" : "", ": ", SDL_GetError());
        return false;
    }
    // No format changes allowed: SDL converts to whatever the device wants, so every chunk keeps one format.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkSize, nullptr, 0) != 0) {
        error = Concat("cannot open the mixer on ",
                       SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", ": ", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(voices);
    m_open = true;
    m_onDevice = !dummy;
    return true;
}

void MixerDevice::Close() {
    if (!m_open)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_onDevice = false;
}

}  // namespace sky
