#pragma once
// A decoded PNG (RGBA, top row first) for the window tests to read screenshots back.

#include <cstdint>
#include <string>
#include <vector>

namespace sky::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// The pixel at column x, row y (0 = top): four bytes, red first.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// The picture in a PNG file; empty (width 0) when the file cannot be read.
Picture ReadPng(const std::string& path);

}  // namespace sky::test
