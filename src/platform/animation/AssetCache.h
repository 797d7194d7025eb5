#pragma once
// Animation assets (skeletons, clips, controllers) loaded once per file and shared by every animator that
// names them. Scenes may be read on a loader thread, so the cache is guarded.

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

template <typename Asset>
class AssetCache {
public:
    /// Parses one file's JSON into the asset; errors go to the context, which names that file.
    using Parser = std::function<std::shared_ptr<const Asset>(const nlohmann::json&, ReadContext&)>;

    /// The asset at `path` (relative to the requester's asset root), read and parsed the first time it is asked
    /// for. A failure is reported on `requester` (naming the asset file's own errors) and is not cached.
    std::shared_ptr<const Asset> Load(const std::string& path, ReadContext& requester, const Parser& parse) {
        const std::string fullPath = requester.AssetRoot() + "/" + path;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_assets.find(fullPath);
            if (it != m_assets.end()) return it->second;
        }
        // Parsing may load further assets through other caches, so it runs outside the lock.
        ReadContext ctx(path, requester.Settings());
        std::shared_ptr<const Asset> asset = Parse(fullPath, ctx, parse);
        if (!asset) {
            std::string errors;
            for (const std::string& error : ctx.Errors()) errors += Concat("\n  ", error);
            requester.Fail(Concat("a valid ", Asset::kAssetKind, " file \"", path, "\"", errors));
            return nullptr;
        }
        std::lock_guard lock(m_mutex);
        return m_assets.emplace(fullPath, std::move(asset)).first->second;
    }

private:
    static std::shared_ptr<const Asset> Parse(const std::string& fullPath, ReadContext& ctx, const Parser& parse) {
        std::ifstream file(fullPath);
        if (!file) {
            ctx.Fail(Concat("a readable file at \"", fullPath, "\""));
            return nullptr;
        }
        const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
        if (json.is_discarded()) {
            ctx.Fail("well-formed JSON");
            return nullptr;
        }
        std::shared_ptr<const Asset> asset = parse(json, ctx);
        return ctx.HasErrors() ? nullptr : asset;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const Asset>> m_assets;
};

}  // namespace sky
