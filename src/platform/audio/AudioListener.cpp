/*
 * Registers the listener with the world's AudioSystem while enabled; disabling looks the system up
 * without creating one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"

namespace sky {

void AudioListener::OnEnable() {
    GetWorld().System<AudioSystem>().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>())
        system->RemoveListener(*this);
}

}  // namespace sky
