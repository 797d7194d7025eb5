#pragma once
// The play scene's traffic: it holds the two cameras the vehicle entry switches between (the hero's orbit
// camera and the vehicle camera), and keeps a budget of traffic cars driving round the street loops near the
// hero.

#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class PlayerCamera;
class VehicleCamera;

class TrafficManager : public sky::Behaviour {
    SKY_COMPONENT(TrafficManager, sky::Behaviour)

public:
    /// Content fields: "playerCamera", "vehicleCamera".
    static void Describe(sky::TypeBuilder<TrafficManager>& t);

    /// The live traffic manager of the current scene (null when none exists).
    static sky::Ref<TrafficManager> instance;

    void Awake() override;
    void OnDestroy() override;

    sky::Ref<PlayerCamera> playerCamera;    ///< the hero's orbit camera
    sky::Ref<VehicleCamera> vehicleCamera;  ///< the camera while the hero drives
};

}  // namespace skyline
