#pragma once
// Reading content files: JSON from disk with a clear error, and a cache of parsed files by path.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace sky {

class ContentFile {
public:
    /// Parses a JSON file; null with "path: reason" in `error` when it is missing or malformed.
    static std::shared_ptr<const nlohmann::json> Read(const std::string& path, std::string& error);
    /// Same, parsed once per path for the life of the process (templates, controllers, materials).
    static std::shared_ptr<const nlohmann::json> ReadCached(const std::string& path, std::string& error);
    /// A content path made absolute against the project root ("content/x.json" → "<root>/content/x.json").
    static std::string Resolve(const std::string& root, const std::string& path);
};

}  // namespace sky
