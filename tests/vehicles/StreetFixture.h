#pragma once
// Scene pieces for the vehicle tests: a straight street along z between two raised sidewalks, boxes on the
// ground layer, and cars from the game's templates.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"

namespace sky::test::street {

inline constexpr const char* kHatchback = "content/templates/vehicles/hatchback.template.json";
/// The street's kerbs stand at x = ±kHalfWidth; the sidewalks are kKerb high; the lanes are kLane off centre.
inline constexpr float kHalfWidth = 6.0f;
inline constexpr float kKerb = 0.15f;
inline constexpr float kLane = 2.5f;
inline constexpr float kLength = 600.0f;

/// A static box on the ground layer.
inline nlohmann::json Box(const std::string& name, const Vector3& centre, const Vector3& size) {
    return {{"name", name},
            {"layer", "Ground"},
            {"position", {centre.x, centre.y, centre.z}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

/// The street and its sidewalks.
inline nlohmann::json Street() {
    const float sidewalk = 20.0f;
    const float sideCentre = kHalfWidth + sidewalk * 0.5f;
    return nlohmann::json::array(
        {Box("Street", {0, -0.5f, 0}, {2 * kHalfWidth + 2 * sidewalk, 1, kLength}),
         Box("WestSidewalk", {-sideCentre, kKerb * 0.5f, 0}, {sidewalk, kKerb, kLength}),
         Box("EastSidewalk", {sideCentre, kKerb * 0.5f, 0}, {sidewalk, kKerb, kLength})});
}

/// A car from `model` at `at` heading `yaw` degrees, its components overridden by `components`.
inline nlohmann::json Car(const std::string& name, const Vector3& at, float yaw = 0.0f,
                          const nlohmann::json& components = nlohmann::json::array(),
                          const char* model = kHatchback) {
    return {{"name", name},
            {"template", model},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {0, yaw, 0}},
            {"components", components}};
}

}  // namespace sky::test::street
