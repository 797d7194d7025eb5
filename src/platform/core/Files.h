#pragma once
// Whole files in and out. Reading takes only a regular file: a folder, a FIFO or a device (/dev/zero) is
// refused without blocking, and so is a file larger than the cap, so a wrong path can neither hang the game
// nor fill its memory. Writing checks every step to the close, so a full disk is an error, not a short file.

#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

/// Limits every reader applies to the files it is given. The project settings' "content" section can
/// change them (docs/content-format.md); the defaults are generous.
struct ReadLimits {
    uint64_t maxFileBytes = 256ull << 20;  ///< largest file read whole
    int maxJsonDepth = 128;                ///< deepest nesting of JSON objects and lists
    int64_t maxObjectsPerLoad = 200000;    ///< objects one scene load or template copy may create
};

/// Reads the regular file at `path` into `bytes`; false with "path: reason" in `error` otherwise.
bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& error);

/// Creates or replaces the file at `path` with `bytes`; false with "path: reason" in `error` when any part of
/// it (opening, writing, closing) fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace sky
