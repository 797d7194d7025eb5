#include "platform/content/ContentFile.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/core/Log.h"

namespace sky {

std::shared_ptr<const nlohmann::json> ContentFile::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Concat(path, ": cannot open the file");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::parse_error& e) {
        error = Concat(path, ": not valid JSON at byte ", e.byte, ": expected a JSON document");
        return nullptr;
    }
}

std::shared_ptr<const nlohmann::json> ContentFile::ReadCached(const std::string& path, std::string& error) {
    static std::mutex mutex;  // background scene loads read templates too
    static std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto json = Read(path, error);
    if (json)
        cache.emplace(path, json);
    return json;
}

std::string ContentFile::Resolve(const std::string& root, const std::string& path) {
    if (path.empty() || path[0] == '/' || root.empty() || root == ".")
        return path;
    return root + "/" + path;
}

}  // namespace sky
