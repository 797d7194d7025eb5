#pragma once
// The process-wide cache of material files: each file is read once and its one Material object is shared by
// every field that names it, across scene loads (so a look changed at run time stays changed).

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Material.h"

namespace sky {

class MaterialLibrary {
public:
    static MaterialLibrary& Instance();

    /// The shared material of a file (path relative to ctx.AssetRoot()); null with an error in ctx when the
    /// file is missing or malformed.
    std::shared_ptr<Material> Load(std::string_view path, ReadContext& ctx);
    /// The path a cached material was loaded from, or empty for inline and unknown materials.
    std::string PathOf(const Material* material) const;
    /// Forgets every cached material (tests that edit material files).
    void Clear();

private:
    mutable std::mutex m_mutex;  ///< scenes may be read on a loading thread
    std::unordered_map<std::string, std::shared_ptr<Material>> m_byPath;  ///< by full path
};

}  // namespace sky
