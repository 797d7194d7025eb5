/*
 * Binds the bike's content fields by name and hands its rider to SeatedDriver::Follow on each
 * update.
 */
#include "vehicles/BikeComponents.h"

#include "platform/scene/TypeBuilder.h"
#include "vehicles/SeatedDriver.h"

namespace skyline {

void BikeComponents::Describe(sky::TypeBuilder<BikeComponents>& t) {
    using B = BikeComponents;
    t.Field("handleTrigger", &B::handleTrigger);
    t.Field("sitPoint", &B::sitPoint);
    t.Field("driver", &B::driver);
    t.Field("deathSoundClips", &B::deathSoundClips);
    t.Field("driving", &B::driving);
    t.Field("cameraViewSetting", &B::cameraViewSetting);
}

// Calls Follow whatever the value of driving, because the fall is handled there as well as the
// sitting.
void BikeComponents::Update() {
    // The rider falls from the seat where it sits.
    SeatedDriver::Follow(driver, driving, sitPoint.Get(), nullptr, deathSoundClips, GetWorld());
}

}  // namespace skyline
