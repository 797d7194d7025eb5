/*
 * Moves the player's options between the preference store and the running systems. Reads and
 * writes both clamp to the range in the Option record, so the Apply functions can use values
 * without checking them again. ApplyTo pushes everything out and can be repeated after a change,
 * because each value is worked out from the store, and the camera gains from recorded originals,
 * not from what is in force.
 */
#include "flow/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "cameras/PlayerCamera.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/GameControl.h"

namespace skyline {

namespace {

// Turns a percentage into a factor: 80 becomes 0.8.
float Fraction(const GameOptions::Option& option) {
    return static_cast<float>(GameOptions::Read(option)) / 100.0f;
}

bool IsOn(const GameOptions::Option& option) {
    return GameOptions::Read(option) == 1;
}

}  // namespace

// Stored qualities count from 1 and the array from 0, so 1 gives "Low" and 3 gives "High"; 0,
// meaning auto, and anything out of range give null.
const GameOptions::QualityPreset* GameOptions::Preset(int quality) {
    if (quality < 1 || quality > static_cast<int>(std::size(kPresets)))
        return nullptr;
    return &kPresets[quality - 1];
}

int GameOptions::Read(const Option& option) {
    const int stored = sky::PreferenceStore::Default().GetInt(option.key, option.fallback);
    const int value = std::clamp(stored, option.minimum, option.maximum);
    if (value != stored) {
        sky::Log::Warning(sky::Concat("options: ", option.key, " = ", stored, " is outside ", option.minimum, "..",
                                      option.maximum, "; using ", value));
        // A stored quality of 7 is replaced by 3 here. A key that is absent yields its in-range
        // fallback and is not written, so IsSet stays false for it.
        sky::PreferenceStore::Default().SetInt(option.key, value);  // warned once, not on every read
    }
    return value;
}

int GameOptions::Write(const Option& option, int value) {
    const int clamped = std::clamp(value, option.minimum, option.maximum);
    sky::PreferenceStore::Default().SetInt(option.key, clamped);
    return clamped;
}

bool GameOptions::IsSet(const Option& option) {
    return sky::PreferenceStore::Default().HasKey(option.key);
}

void GameOptions::AdjustWindowSettings(sky::GraphicsSettings& settings) {
    settings.fullscreen = IsOn(kFullscreen);
    settings.vsync = IsOn(kVsync);
}

void GameOptions::ApplyTo(sky::World& world) {
    ApplySound(world);
    ApplyControls(world);
    ApplyGraphics(world);
    ApplyToCameras(world);
}

void GameOptions::ApplySound(sky::World& world) {
    sky::AudioSystem& audio = world.System<sky::AudioSystem>();
    audio.SetMasterVolume(Fraction(kMasterVolume));
    audio.SetBusVolume(sky::AudioBus::Music, Fraction(kMusicVolume));
    audio.SetBusVolume(sky::AudioBus::Effects, Fraction(kEffectsVolume));
    audio.SetMuteWhenUnfocused(IsOn(kMuteInBackground));
}

void GameOptions::ApplyControls(sky::World& world) {
    world.System<sky::InputSystem>().SetGamepadDeadZone(Fraction(kDeadZone));
    // --controls on the command line wins over the stored choice for the whole run.
    if (GameControl* controls = GameControl::manager.Get(); controls && IsSet(kControlMode) &&
                                                              !GameControl::HasRequestedMode()) {
        controls->controlMode = IsOn(kControlMode) ? ControlMode::touch : ControlMode::simple;
    }
}

void GameOptions::ApplyGraphics(sky::World& world) {
    sky::UiSystem& ui = world.System<sky::UiSystem>();
    ui.FrameRate().SetShown(IsOn(kShowFrameRate));
    ui.SetTextScale(IsOn(kLargeText) ? kLargeTextScale : 1.0f);
    sky::RenderSystem& render = world.System<sky::RenderSystem>();
    if (const QualityPreset* preset = Preset(Read(kQuality))) {
        // The preset is a request: Affordable has the last word on what is set.
        render.SetQuality(
            render.Affordable({preset->shadowMapSize, preset->shadowFilterTaps, preset->drawDistance, preset->msaa}));
    } else {
        render.SetQuality(render.ConfiguredQuality());
    }
    render.SetRenderScale(Fraction(kRenderScale));
    if (sky::Window* window = render.GetWindow()) {
        // The window is touched only when its state differs, so applying an unrelated option does
        // not switch its mode again.
        if (window->IsFullscreen() != IsOn(kFullscreen))
            window->SetFullscreen(IsOn(kFullscreen));
        if (window->IsVsync() != IsOn(kVsync))
            window->SetVsync(IsOn(kVsync));
    }
}

void GameOptions::ApplyToCameras(sky::World& world) {
    PlayerCamera* camera = world.FindObjectOfType<PlayerCamera>(true);
    if (!camera)
        return;
    // Recorded once, before the first scaling. Reading the gains anew on each call would compound
    // them: 200 percent applied twice would give four times the speed instead of two.
    if (!m_recordedCameraGains) {
        m_sceneYawGain = camera->xSpeed;
        // The sign is dropped so that kInvertY alone decides the pitch direction, whichever way
        // the scene had it.
        m_scenePitchGain = std::abs(camera->ySpeed);
        m_recordedCameraGains = true;
    }
    const float scale = Fraction(kMouseSensitivity);
    camera->xSpeed = m_sceneYawGain * scale;
    camera->ySpeed = m_scenePitchGain * scale * (IsOn(kInvertY) ? -1.0f : 1.0f);
}

}  // namespace skyline
