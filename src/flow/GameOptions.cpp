#include "flow/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "cameras/PlayerCamera.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace skyline {

int GameOptions::Read(const Option& option) {
    const int stored = sky::PreferenceStore::Default().GetInt(option.key, option.fallback);
    const int value = std::clamp(stored, option.minimum, option.maximum);
    if (value != stored) {
        sky::Log::Warning(sky::Concat("options: ", option.key, " = ", stored, " is outside ", option.minimum, "..",
                                      option.maximum, "; using ", value));
        sky::PreferenceStore::Default().SetInt(option.key, value);  // warned once, not on every read
    }
    return value;
}

int GameOptions::Write(const Option& option, int value) {
    const int clamped = std::clamp(value, option.minimum, option.maximum);
    sky::PreferenceStore::Default().SetInt(option.key, clamped);
    return clamped;
}

void GameOptions::ApplyTo(sky::World& world) {
    world.System<sky::AudioSystem>().SetMasterVolume(static_cast<float>(Read(kMasterVolume)) / 100.0f);
    if (sky::RenderSystem* render = world.FindSystem<sky::RenderSystem>()) {
        if (sky::Window* window = render->GetWindow(); window && window->IsFullscreen() != (Read(kFullscreen) == 1))
            window->SetFullscreen(Read(kFullscreen) == 1);
    }
    ApplyToCameras(world);
}

void GameOptions::ApplyToCameras(sky::World& world) {
    PlayerCamera* camera = world.FindObjectOfType<PlayerCamera>(true);
    if (!camera)
        return;
    if (!m_recordedCameraGains) {
        m_sceneYawGain = camera->xSpeed;
        m_scenePitchGain = std::abs(camera->ySpeed);
        m_recordedCameraGains = true;
    }
    const float scale = static_cast<float>(Read(kMouseSensitivity)) / 100.0f;
    camera->xSpeed = m_sceneYawGain * scale;
    camera->ySpeed = m_scenePitchGain * scale * (Read(kInvertY) == 1 ? -1.0f : 1.0f);
}

}  // namespace skyline
