/*
 * Loads material files on demand and hands out one shared object per resolved path. The mutex
 * guards the map, but is not held while a file is read and parsed, so Load takes it twice: to look
 * up and to insert. Failures are not stored, so a later Load tries the file again.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/content/ContentFile.h"
#include "platform/core/Log.h"

namespace sky {

MaterialLibrary& MaterialLibrary::Instance() {
    static MaterialLibrary library;
    return library;
}

std::shared_ptr<Material> MaterialLibrary::Load(std::string_view path, ReadContext& ctx) {
    const std::string key(path);
    std::string fullPath, error;
    if (!ContentFile::ResolveInside(ctx.AssetRoot(), key, fullPath, error)) {
        ctx.Fail(Concat("a material path inside the project folder (", error, ")"));
        return nullptr;
    }
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_byPath.find(fullPath);
        if (it != m_byPath.end())
            return it->second;
    }
    const std::shared_ptr<const nlohmann::json> json = ContentFile::Read(fullPath, error, ctx.Limits());
    if (!json) {
        ctx.Fail(Concat("a readable material file at \"", key, "\" (", error, ")"));
        return nullptr;
    }
    // The file gets its own context, named after its path; its errors are then passed on to the
    // caller's context, which is what marks the outer read as failed.
    ReadContext fileCtx(key, ctx.Settings());
    auto material = std::make_shared<Material>(key);
    if (!material->Read(*json, fileCtx)) {
        for (const std::string& fault : fileCtx.Errors())
            ctx.Fail(Concat("a valid material file (", fault, ")"));
        return nullptr;
    }
    std::lock_guard lock(m_mutex);
    // Another thread may have read the same file meanwhile; keep the first so every field shares one object.
    return m_byPath.try_emplace(fullPath, std::move(material)).first->second;
}

// Searches by object identity and returns the name given at loading, not the full path used as the
// map key.
std::string MaterialLibrary::PathOf(const Material* material) const {
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_byPath) {
        if (entry.second.get() == material)
            return material->Name();
    }
    return {};
}

// Holders of a material keep their object; the next Load of that path creates a separate one.
void MaterialLibrary::Clear() {
    std::lock_guard lock(m_mutex);
    m_byPath.clear();
}

}  // namespace sky
