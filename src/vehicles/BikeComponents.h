#pragma once
// The points of a bike that the hero's get-on sequence uses (the handle where he stands and the seat), the
// vehicle camera's views of it, and the bike's own rider, who sits on it while `driving` and falls off it
// (once) when the hero gets on.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "vehicles/CameraViewSetting.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class BikeComponents : public sky::Behaviour {
    SKY_COMPONENT(BikeComponents, sky::Behaviour)

public:
    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<BikeComponents>& t);

    /// Keeps the rider on the seat, or lets it fall once `driving` goes false.
    void Update() override;

    sky::Ref<sky::Transform> handleTrigger;  ///< where the hero stands to get on and off
    sky::Ref<sky::Transform> sitPoint;       ///< the seat
    sky::Ref<sky::Transform> driver;         ///< the bike's own rider (none: an empty bike)
    std::vector<std::shared_ptr<const sky::AudioClip>> deathSoundClips;  ///< the rider's cry, one at random
    bool driving = true;                     ///< the bike's own rider sits on it
    CameraViewSetting cameraViewSetting;     ///< how the vehicle camera looks at this bike
};

}  // namespace skyline
