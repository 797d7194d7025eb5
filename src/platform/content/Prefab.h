#pragma once
// A template (prefab): one object tree in a content file (content/templates/*.template.json), copied into the
// world by Instantiate. A component field of type PrefabRef names one by path.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"

namespace sky {

class GameObject;
class Transform;
class World;

class Prefab {
public:
    /// Reads (once per path) and checks the file; null with a message naming the file when it cannot.
    /// The path must lead to a file inside the project folder.
    static std::shared_ptr<const Prefab> Load(const std::string& root, const std::string& path,
                                              std::string& error, const ReadLimits& limits = {});

    /// A live copy at the pose given (world space, or under parent); null, with the errors logged, if the
    /// template does not build.
    GameObject* Instantiate(World& world, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;
    const std::string& Path() const { return m_path; }

private:
    Prefab(std::string path, std::shared_ptr<const nlohmann::json> json)
        : m_path(std::move(path)), m_json(std::move(json)) {}
    std::string m_path;
    std::shared_ptr<const nlohmann::json> m_json;
};

using PrefabRef = std::shared_ptr<const Prefab>;

template <>
struct FieldCodec<PrefabRef> {
    static constexpr const char* kName = "template path";
    static bool Read(const nlohmann::json& j, PrefabRef& out, ReadContext& ctx);
    static nlohmann::json Write(const PrefabRef& prefab, WriteContext&) {
        return prefab ? nlohmann::json(prefab->Path()) : nlohmann::json(nullptr);
    }
};

}  // namespace sky
