#include "vehicles/CarComponents.h"

#include "platform/scene/TypeBuilder.h"
#include "vehicles/SeatedDriver.h"

namespace skyline {

void CarComponents::Describe(sky::TypeBuilder<CarComponents>& t) {
    using C = CarComponents;
    t.Field("handleTrigger", &C::handleTrigger);
    t.Field("door", &C::door);
    t.Field("sitPoint", &C::sitPoint);
    t.Field("driver", &C::driver);
    t.Field("deathSoundClips", &C::deathSoundClips);
    t.Field("cameraViewSetting", &C::cameraViewSetting);
    t.Field("driving", &C::driving);
}

void CarComponents::Update() {
    // Pulled out through the door: the driver lands where the hero stood.
    SeatedDriver::Follow(driver, driving, sitPoint.Get(), handleTrigger.Get(), deathSoundClips, GetWorld());
}

}  // namespace skyline
