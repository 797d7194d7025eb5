#pragma once
// How the vehicle camera looks at one vehicle: its mounted view points and its chase distance, height and
// downward angle.

#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Transform.h"

namespace skyline {

struct CameraViewSetting {
    std::vector<sky::Ref<sky::Transform>> cameraViews;  ///< view points on the vehicle the camera can switch to
    float distance = 6.0f;                              ///< chase view: metres behind the vehicle
    float height = 2.2f;                                ///< chase view: metres above the vehicle's origin
    float Angle = 12.0f;                                ///< chase view: degrees the camera looks down

    static void Describe(sky::RecordBuilder<CameraViewSetting>& b) {
        b.Field("cameraViews", &CameraViewSetting::cameraViews);
        b.Field("distance", &CameraViewSetting::distance);
        b.Field("height", &CameraViewSetting::height);
        b.Field("Angle", &CameraViewSetting::Angle);
    }
};

}  // namespace skyline
