#pragma once
// A set of physics layers (0..31) that filters ray casts, sphere casts and overlap queries.

#include <cstdint>

namespace sky {

inline constexpr int kLayerCount = 32;
/// The layer that ray casts ignore unless a mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    /// Every layer except the one ray casts ignore.
    static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycastLayer)}; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace sky
