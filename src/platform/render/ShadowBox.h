#pragma once
// The sun's orthographic view for the shadow map: a box around the part of a camera's view that gets
// shadows, turned to look along the sun and moved in whole shadow-map texels so edges do not crawl.
// Plain maths, so the casters it holds can be found on the CPU (and tested headless).

#include "platform/core/Matrix4x4.h"

namespace sky {

class ShadowBox {
public:
    /// The camera whose view gets shadows.
    struct ViewShape {
        Vector3 position;
        Vector3 forward;
        float tanHalfFieldOfView = 0.577f;
        float aspect = 16.0f / 9.0f;
    };

    /// The ball round the first `shadowDistance` metres of the view, which the box holds: what gets shadows.
    struct Reach {
        Vector3 centre;
        float radius = 0.0f;
    };
    static Reach ReachOf(const ViewShape& view, float shadowDistance);

    /// The sun's view-projection for `shadowDistance` metres of `view`, on a map of `mapSize` texels;
    /// `sunDirection` is the way the light travels.
    static Matrix4x4 ViewProjection(const ViewShape& view, const Vector3& sunDirection, float shadowDistance,
                                    int mapSize);
};

}  // namespace sky
