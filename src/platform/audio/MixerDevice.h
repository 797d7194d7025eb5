#pragma once
// The process's one SDL2_mixer instance. WAV clips decode without it; an OGG Vorbis clip needs the mixer's
// decoders, so the mixer is then opened even without a sound card: on SDL's silent "dummy" driver, which
// plays nothing. A world that wants real output opens it on the system's device; the format never changes,
// so clips decoded earlier stay valid. Internal to the audio module.

#include <mutex>
#include <string>

namespace sky {

class MixerDevice {
public:
    static constexpr int kFrequency = 44100;  ///< output and clip sample rate, Hz
    static constexpr int kChannels = 2;       ///< stereo output

    static MixerDevice& Instance();
    ~MixerDevice();

    /// Opens the mixer on the dummy driver unless it is open already (decoding needs an open mixer).
    bool EnsureOpen(std::string& error);
    /// Reopens the mixer on the system's sound device with `voices` channels; on failure the mixer is left
    /// open on the dummy driver and `error` says why the device did not open.
    bool OpenOutput(int voices, std::string& error);
    /// Closes the sound device (the world that owned the output is gone); a later decode that needs the mixer
    /// opens it on the dummy driver.
    void ReleaseOutput();

    /// Held while decoding or reopening (clips may be loaded on a scene-loading worker thread).
    std::mutex& Lock() { return m_mutex; }

private:
    MixerDevice() = default;
    bool Open(bool dummy, int voices, std::string& error);
    void Close();

    std::mutex m_mutex;
    bool m_open = false;
    bool m_onDevice = false;
};

}  // namespace sky
