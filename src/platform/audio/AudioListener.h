#pragma once
// The ears of the scene, usually on the main camera: 3D sounds are attenuated by their distance to it and
// panned by where they lie relative to its right (+x). With several enabled listeners the first one enabled
// is heard; with none, sounds are heard from the world origin facing +z.

#include "platform/scene/Component.h"

namespace sky {

class AudioListener final : public Behaviour {
    SKY_COMPONENT(AudioListener, Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sky
