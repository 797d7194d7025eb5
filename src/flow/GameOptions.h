#pragma once
// The player's options, kept in the preference store as integers under keys of their own: every key starts
// with "Options." and no key of the saved progress does, so the two can never clash. A value read back
// outside its range (a hand-edited store) is clamped, with one warning naming the key, the value and the
// range. ApplyTo puts the values in force: the master volume on the mixer, fullscreen on the window (when
// there is one) and the orbit camera's gains and pitch direction.

#include "platform/scene/Object.h"

namespace sky {
class World;
}

namespace skyline {

class GameOptions {
public:
    struct Option {
        const char* key;
        int minimum;
        int maximum;
        int fallback;  ///< the value of a fresh install
    };
    static constexpr Option kMasterVolume{"Options.MasterVolume", 0, 100, 100};          ///< percent
    static constexpr Option kMouseSensitivity{"Options.MouseSensitivity", 25, 300, 100};  ///< percent
    static constexpr Option kInvertY{"Options.InvertY", 0, 1, 0};
    static constexpr Option kFullscreen{"Options.Fullscreen", 0, 1, 0};
    static constexpr const Option* kAll[] = {&kMasterVolume, &kMouseSensitivity, &kInvertY, &kFullscreen};

    /// The stored value of `option`, clamped into its range (with a warning when it was outside).
    static int Read(const Option& option);
    /// Stores `value` clamped into the range; returns what was stored.
    static int Write(const Option& option, int value);

    /// Puts every option in force in `world`. The orbit cameras' gains are scaled from the values their scene
    /// gave them, which the first call records.
    void ApplyTo(sky::World& world);

private:
    void ApplyToCameras(sky::World& world);

    float m_sceneYawGain = 0.0f;
    float m_scenePitchGain = 0.0f;
    bool m_recordedCameraGains = false;
};

}  // namespace skyline
