#pragma once
// The hashed name of an axis or button. Hash a name once (InputSystem::AxisId("Horizontal")) and keep the id;
// queries by id do no string work in the frame.

#include <cstdint>
#include <string_view>

namespace sky {

struct InputId {
    uint64_t hash = 0;

    /// FNV-1a of the name; names are case-sensitive, so "Jump" and "jump" differ.
    static constexpr InputId Of(std::string_view name) {
        uint64_t h = 14695981039346656037ull;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 1099511628211ull;
        }
        return {h};
    }
    constexpr bool operator==(const InputId&) const = default;
};

}  // namespace sky
