#include "platform/content/ContentFile.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

// Whether `path` is `folder` or lies below it (both already made absolute and normal).
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end())
            break;  // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ContentFile::Read(const std::string& path, std::string& error,
                                                        const ReadLimits& limits) {
    auto json = std::make_shared<nlohmann::json>();
    if (!ReadJsonFile(path, limits, *json, error))
        return nullptr;
    return json;
}

std::shared_ptr<const nlohmann::json> ContentFile::ReadCached(const std::string& path, std::string& error,
                                                              const ReadLimits& limits) {
    static std::mutex mutex;  // background scene loads read templates too
    static std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    auto json = Read(path, error, limits);
    if (json)
        cache.emplace(path, json);
    return json;
}

std::string ContentFile::Resolve(const std::string& root, const std::string& path) {
    if (path.empty() || path[0] == '/' || root.empty() || root == ".")
        return path;
    return root + "/" + path;
}

bool ContentFile::ResolveInside(const std::string& root, const std::string& path, std::string& resolved,
                                std::string& error) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        error = Concat("'", path, "' is not a path relative to the project folder");
        return false;
    }
    // A scene names the same templates, materials and sounds thousands of times, and making a path canonical
    // asks the file system about each of its parts: a path found inside is remembered for the process.
    static std::mutex mutex;  // background scene loads resolve paths too
    static std::unordered_set<std::string> inside;
    const std::string key = root + '\0' + path;
    std::unique_lock lock(mutex);
    if (!inside.contains(key)) {
        lock.unlock();
        std::error_code failed;
        const std::filesystem::path base = std::filesystem::weakly_canonical(root.empty() ? "." : root, failed);
        const std::filesystem::path target =
            failed ? std::filesystem::path() : std::filesystem::weakly_canonical(base / relative, failed);
        if (failed || !IsWithin(target, base)) {
            error = Concat("'", path, "' leads outside the project folder");
            return false;
        }
        lock.lock();
        inside.insert(key);
    }
    resolved = Resolve(root, path);
    return true;
}

}  // namespace sky
