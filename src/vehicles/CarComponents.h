#pragma once
// The points of a drivable car that the hero's get-in sequence uses (the door handle where he stands, the
// door that swings, the seat), the vehicle camera's views of it, and the car's own driver figure, which sits
// at the wheel while `driving` and is thrown out (once) when the hero climbs in.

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

class CarComponents : public sky::Behaviour {
    SKY_COMPONENT(CarComponents, sky::Behaviour)

public:
    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<CarComponents>& t);

    /// Keeps the driver in the seat, or throws it out once `driving` goes false.
    void Update() override;

    sky::Ref<sky::Transform> handleTrigger;  ///< where the hero stands to get in and out
    sky::Ref<sky::Transform> door;           ///< the door that swings open
    sky::Ref<sky::Transform> sitPoint;       ///< the driver's seat
    sky::Ref<sky::Transform> driver;         ///< the car's own driver figure (none: an empty car)
    std::vector<std::shared_ptr<const sky::AudioClip>> deathSoundClips;  ///< the driver's cry, one at random
    CameraViewSetting cameraViewSetting;     ///< how the vehicle camera looks at this car
    bool driving = true;                     ///< the car's own driver sits at the wheel
};

}  // namespace skyline
