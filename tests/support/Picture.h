#pragma once
// A decoded PNG for pixel tests (screenshots of the presented frame): RGBA, top row first.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/ScreenRect.h"

namespace sky::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// Reads a PNG; an empty picture (width 0) when it cannot.
    static Picture Read(const std::string& path);
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    /// Pixels inside `rect` (shrunk by `inset` on every side) for which `test(rgba)` holds.
    template <typename Test>
    int Count(const ScreenRect& rect, int inset, Test test) const {
        int count = 0;
        for (int y = static_cast<int>(rect.y) + inset; y < static_cast<int>(rect.y + rect.height) - inset;
             ++y) {
            for (int x = static_cast<int>(rect.x) + inset; x < static_cast<int>(rect.x + rect.width) - inset;
                 ++x)
                count += test(At(x, y)) ? 1 : 0;
        }
        return count;
    }
};

}  // namespace sky::test
