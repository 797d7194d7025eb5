#pragma once
// The camera while the hero drives: it sits on the same object as the hero's orbit camera, and the two take
// turns (the get-in sequence switches one off and the other on). Each frame after everything has moved it
// eases towards the current view: with no view points the chase view (`distance` behind the target, `height`
// above it, looking `Angle` degrees down along the target's heading), otherwise the pose of view point
// `Switch` of `cameraSwitchView`.
//
// The view switch steps `Switch` through the view points and wraps back to the first one after the last, so
// an index equal to the number of view points is never read.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "vehicles/CameraViewSetting.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class VehicleCamera : public sky::Behaviour {
    SKY_COMPONENT(VehicleCamera, sky::Behaviour)

public:
    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<VehicleCamera>& t);

    /// Jumps to the view on the first frame it is switched on (no easing in from wherever the camera was).
    void OnEnable() override;
    void LateUpdate() override;

    /// Takes a vehicle's views and follows `vehicle`.
    void Follow(sky::Transform& vehicle, const CameraViewSetting& views);
    /// Steps to the next view point, wrapping to the first after the last.
    void NextView();

    sky::Ref<sky::Transform> target;                    ///< the vehicle followed
    float distance = 6.0f;                              ///< chase view: metres behind the target
    float height = 2.2f;                                ///< chase view: metres above the target's origin
    float Angle = 12.0f;                                ///< chase view: degrees looking down
    std::vector<sky::Ref<sky::Transform>> cameraSwitchView;  ///< view points; none: the chase view
    int Switch = 0;                                     ///< index of the current view point
    float positionDamping = 8.0f;                       ///< 1/s: how fast the camera closes on its view
    float rotationDamping = 6.0f;                       ///< 1/s: how fast it turns to the view's heading

private:
    /// Where the current view wants the camera, and how it wants it turned.
    void WantedPose(const sky::Transform& followed, sky::Vector3& position, sky::Quaternion& rotation) const;

    bool m_snap = true;
};

}  // namespace skyline
