#pragma once
// The player's options, kept in the preference store as integers under keys of their own: every key starts
// with "Options." and no key of the saved progress does, so the two can never clash. A value read back
// outside its range (a hand-edited store) is clamped, with one warning naming the key, the value and the
// range. ApplyTo puts the values in force: the volumes and the focus mute on the mixer, the game-pad dead
// zone on the input, the control mode on the play scene's controls, fullscreen and vsync on the window,
// the quality preset on the renderer, the frame-rate counter and the text size on the UI and the orbit camera's gains and
// pitch direction. AdjustWindowSettings does the same for the window before it opens (fullscreen, vsync and
// the preset's multisampling, which a window takes only when it opens).

#include "platform/scene/Object.h"

namespace sky {
class World;
struct GraphicsSettings;
}  // namespace sky

namespace skyline {

class GameOptions {
public:
    struct Option {
        const char* key;
        int minimum;
        int maximum;
        int fallback;  ///< the value of a fresh install
    };
    // Sound.
    static constexpr Option kMasterVolume{"Options.MasterVolume", 0, 100, 100};    ///< percent
    static constexpr Option kMusicVolume{"Options.MusicVolume", 0, 100, 80};       ///< percent
    static constexpr Option kEffectsVolume{"Options.EffectsVolume", 0, 100, 100};  ///< percent
    static constexpr Option kMuteInBackground{"Options.MuteInBackground", 0, 1, 1};
    // Controls.
    static constexpr Option kControlMode{"Options.ControlMode", 0, 1, 0};  ///< 0 simple, 1 touch
    static constexpr Option kMouseSensitivity{"Options.MouseSensitivity", 25, 300, 100};  ///< percent
    static constexpr Option kInvertY{"Options.InvertY", 0, 1, 0};
    static constexpr Option kDeadZone{"Options.DeadZone", 0, 50, 20};  ///< percent of the stick's throw
    // Graphics.
    static constexpr Option kFullscreen{"Options.Fullscreen", 0, 1, 0};
    static constexpr Option kVsync{"Options.Vsync", 0, 1, 1};
    static constexpr Option kQuality{"Options.Quality", 0, 3, 0};  ///< 0 auto (the settings'), 1 low .. 3 high
    static constexpr Option kRenderScale{"Options.RenderScale", 50, 100, 100};  ///< percent of the window
    static constexpr Option kShowFrameRate{"Options.ShowFrameRate", 0, 1, 0};
    // Accessibility.
    static constexpr Option kLargeText{"Options.LargeText", 0, 1, 0};  ///< briefings, messages, dialogs
    static constexpr Option kReduceSlowMotion{"Options.ReduceSlowMotion", 0, 1, 0};
    /// The text size of kLargeText, relative to the normal one.
    static constexpr float kLargeTextScale = 1.3f;
    static constexpr const Option* kAll[] = {&kMasterVolume,  &kMusicVolume,     &kEffectsVolume, &kMuteInBackground,
                                             &kControlMode,   &kMouseSensitivity, &kInvertY,      &kDeadZone,
                                             &kFullscreen,    &kVsync,           &kQuality,       &kRenderScale,
                                             &kShowFrameRate, &kLargeText,       &kReduceSlowMotion};

    /// What the quality presets set: the shadow map, its filter, multisampling and how far cameras draw.
    struct QualityPreset {
        const char* name;
        int shadowMapSize;
        int shadowFilterTaps;
        int msaa;
        float drawDistance;  ///< metres
    };
    static constexpr QualityPreset kPresets[] = {{"Low", 1024, 2, 0, 220.0f},
                                                 {"Medium", 2048, 2, 2, 450.0f},
                                                 {"High", 4096, 3, 4, 900.0f}};
    /// The preset of a kQuality value, or null for "auto".
    static const QualityPreset* Preset(int quality);

    /// The stored value of `option`, clamped into its range (with a warning when it was outside).
    static int Read(const Option& option);
    /// Stores `value` clamped into the range; returns what was stored.
    static int Write(const Option& option, int value);
    /// Whether the player has chosen a value (else the settings or the command line decide).
    static bool IsSet(const Option& option);

    /// Fullscreen and vsync for the window about to open.
    static void AdjustWindowSettings(sky::GraphicsSettings& settings);
    /// Puts every option in force in `world`. The orbit cameras' gains are scaled from the values their scene
    /// gave them, which the first call records.
    void ApplyTo(sky::World& world);

private:
    static void ApplySound(sky::World& world);
    static void ApplyControls(sky::World& world);
    static void ApplyGraphics(sky::World& world);
    void ApplyToCameras(sky::World& world);

    float m_sceneYawGain = 0.0f;
    float m_scenePitchGain = 0.0f;
    bool m_recordedCameraGains = false;
};

}  // namespace skyline
