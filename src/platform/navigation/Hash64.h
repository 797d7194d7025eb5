#pragma once
// A running 64-bit FNV-1a hash: the cache key of a navigation mesh and the checksum of its cache file.

#include <cstddef>
#include <cstdint>
#include <span>

namespace sky {

class Hash64 {
public:
    /// Mixes in raw bytes.
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * kPrime;
    }
    /// Mixes in the bytes of a contiguous range of plain values.
    template <typename T>
    void AddRange(std::span<const T> values) {
        Add(values.data(), values.size_bytes());
    }
    /// Mixes in one plain value.
    template <typename T>
    void AddValue(const T& value) {
        Add(&value, sizeof(T));
    }
    /// The hash of everything added so far.
    uint64_t Value() const { return m_value; }

private:
    static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t m_value = kOffsetBasis;
};

}  // namespace sky
