#include "platform/render/ShadowBox.h"

#include <cmath>

namespace sky {

namespace {

/// Mirrors z of a matrix's output: the world's +z forward against OpenGL's −z.
Matrix4x4 MirrorZ(Matrix4x4 m) {
    for (int column = 0; column < 4; ++column)
        m.m[column][2] = -m.m[column][2];
    return m;
}

}  // namespace

ShadowBox::Reach ShadowBox::ReachOf(const ViewShape& view, float shadowDistance) {
    // Centred halfway along the part of the view frustum that gets shadows, wide enough to hold its far
    // corners.
    const float halfWidth = shadowDistance * view.tanHalfFieldOfView * view.aspect;
    const float halfHeight = shadowDistance * view.tanHalfFieldOfView;
    return {view.position + view.forward * (shadowDistance * 0.5f),
            std::sqrt(shadowDistance * shadowDistance * 0.25f + halfWidth * halfWidth + halfHeight * halfHeight)};
}

Matrix4x4 ShadowBox::ViewProjection(const ViewShape& view, const Vector3& sunDirection, float shadowDistance,
                                    int mapSize) {
    // A box around the reach's ball, as deep again toward the sun for the casters above it.
    const auto [centre, radius] = ReachOf(view, shadowDistance);

    const Vector3 direction = sunDirection.Normalized();
    const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    const Quaternion rotation = Quaternion::LookRotation(direction, up);
    // Move the light's eye in whole texels across its view so shadow edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    Vector3 eye = rotation.Inverse() * (centre - direction * (radius * 2.0f));
    eye.x = std::floor(eye.x / texel) * texel;
    eye.y = std::floor(eye.y / texel) * texel;
    const Matrix4x4 lightView =
        MirrorZ(Matrix4x4::TRS(rotation * eye, rotation, Vector3::One()).AffineInverse());
    return Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.0f, radius * 4.0f) * lightView;
}

}  // namespace sky
