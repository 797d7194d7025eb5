#pragma once
// Animation assets (skeletons, clips, controllers) loaded once per file and shared by every animator that
// names them. Scenes may be read on a loader thread, so the cache is guarded.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/content/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

template <typename Asset>
class AssetCache {
public:
    /// Parses one file's JSON into the asset; errors go to the context, which names that file.
    using Parser = std::function<std::shared_ptr<const Asset>(const nlohmann::json&, ReadContext&)>;

    /// The asset at `path` (relative to the requester's asset root), read and parsed the first time it is
    /// asked for. A failure is reported on `requester` (with the asset file's own errors) and is not cached.
    std::shared_ptr<const Asset> Load(const std::string& path, ReadContext& requester, const Parser& parse) {
        std::string fullPath, pathError;
        if (!ContentFile::ResolveInside(requester.AssetRoot(), path, fullPath, pathError)) {
            requester.Fail(
                Concat("a ", Asset::kAssetKind, " path inside the project folder (", pathError, ")"));
            return nullptr;
        }
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_entries.find(fullPath);
            if (it != m_entries.end())
                return it->second.asset;
        }
        // Parsing may load further assets through other caches, so it runs outside the lock.
        ReadContext ctx(path, requester.Settings());
        std::shared_ptr<const Asset> asset = Parse(fullPath, ctx, parse);
        if (!asset) {
            std::string errors;
            for (const std::string& error : ctx.Errors())
                errors += Concat("\n  ", error);
            requester.Fail(Concat("a valid ", Asset::kAssetKind, " file \"", path, "\"", errors));
            return nullptr;
        }
        std::lock_guard lock(m_mutex);
        return m_entries.emplace(fullPath, Entry{path, std::move(asset)}).first->second.asset;
    }

    /// The path an asset was loaded from (for writing fields back out), or "" for one that was not.
    std::string PathOf(const Asset* asset) {
        std::lock_guard lock(m_mutex);
        for (const auto& [fullPath, entry] : m_entries) {
            if (entry.asset.get() == asset)
                return entry.path;
        }
        return {};
    }

private:
    struct Entry {
        std::string path;  ///< as content names it
        std::shared_ptr<const Asset> asset;
    };

    static std::shared_ptr<const Asset> Parse(const std::string& fullPath, ReadContext& ctx,
                                              const Parser& parse) {
        std::string error;
        const std::shared_ptr<const nlohmann::json> json = ContentFile::Read(fullPath, error, ctx.Limits());
        if (!json) {
            ctx.Fail(Concat("a readable JSON file (", error, ")"));
            return nullptr;
        }
        std::shared_ptr<const Asset> asset = parse(*json, ctx);
        return ctx.HasErrors() ? nullptr : asset;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace sky
