#pragma once
// Reading content files: JSON from disk with a clear error, and a cache of parsed files by path. Every file
// goes through the strict reader (platform/core/JsonRead.h): regular files only, size and depth capped,
// duplicate keys and out-of-range numbers refused.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"

namespace sky {

class ContentFile {
public:
    /// Parses a JSON file; null with "path: reason" in `error` when it is missing, not a regular file, too
    /// large, too deep or malformed.
    static std::shared_ptr<const nlohmann::json> Read(const std::string& path, std::string& error,
                                                      const ReadLimits& limits = {});
    /// Same, parsed once per path for the life of the process (templates, controllers, materials).
    static std::shared_ptr<const nlohmann::json> ReadCached(const std::string& path, std::string& error,
                                                            const ReadLimits& limits = {});
    /// A content path made absolute against the project root ("content/x.json" → "<root>/content/x.json").
    static std::string Resolve(const std::string& root, const std::string& path);
    /// Like Resolve, for a path that content names: false with a reason when the path is absolute or leads
    /// out of the project folder (through "..", or a link that points elsewhere).
    static bool ResolveInside(const std::string& root, const std::string& path, std::string& resolved,
                              std::string& error);
};

}  // namespace sky
