#pragma once
// The hash of parameter and state names (32-bit FNV-1a), so per-frame code compares numbers, not strings.

#include <cstdint>
#include <string_view>

namespace sky {

/// The hash of an animator parameter or state name; the same text always gives the same number.
constexpr int HashAnimatorName(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace sky
