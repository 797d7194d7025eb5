#pragma once
// A trailing camera for the intro flights: after all frame updates it stays `distance` behind and `height`
// above its target, easing its heading and height, and looks at the target plus `offset`.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class SmoothFollow : public sky::Behaviour {
    SKY_COMPONENT(SmoothFollow, sky::Behaviour)

public:
    /// Content fields: "target", "offset", "distance", "height", "heightDamping", "rotationDamping", "X",
    /// "Y".
    static void Describe(sky::TypeBuilder<SmoothFollow>& t);

    void LateUpdate() override;

    /// The mission tour hands over a camera point, a distance and a height; the follow camera keeps its own
    /// target, distance and height, so this changes nothing.
    void CameraSwitch(sky::Transform* setcam, float setdistance, float setheight);

    sky::Ref<sky::Transform> target;  ///< what the camera trails
    sky::Vector3 offset;              ///< added to the target's position to get the look-at point
    float distance = 10.0f;           ///< horizontal distance behind the target, m
    float height = 5.0f;              ///< height above the target, m
    float heightDamping = 2.0f;       ///< easing rate of the height, 1/s
    float rotationDamping = 3.0f;     ///< easing rate of the heading, 1/s
    float X = 0.0f;                   ///< heading offset added to the target's heading, degrees
    float Y = 0.0f;                   ///< kept for scenes that set it; unused
};

}  // namespace skyline
