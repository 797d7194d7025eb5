#pragma once
// One point of a level intro flight: the camera trails `CamDummy` for `delay` seconds before moving on.

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Transform.h"

namespace skyline {

struct CamDummyDelay {
    sky::Ref<sky::Transform> CamDummy;  ///< the point the intro camera trails
    float delay = 0.0f;                 ///< seconds spent on this point

    static void Describe(sky::RecordBuilder<CamDummyDelay>& b) {
        b.Field("CamDummy", &CamDummyDelay::CamDummy);
        b.Field("delay", &CamDummyDelay::delay);
    }
};

}  // namespace skyline
