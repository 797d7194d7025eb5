#include "vehicles/TrafficManager.h"

#include "cameras/PlayerCamera.h"
#include "platform/scene/TypeBuilder.h"
#include "vehicles/VehicleCamera.h"

namespace skyline {

sky::Ref<TrafficManager> TrafficManager::instance;

void TrafficManager::Describe(sky::TypeBuilder<TrafficManager>& t) {
    t.Field("playerCamera", &TrafficManager::playerCamera);
    t.Field("vehicleCamera", &TrafficManager::vehicleCamera);
}

void TrafficManager::Awake() {
    instance = this;
}

void TrafficManager::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

}  // namespace skyline
