#pragma once
// Builds scene objects from their JSON description (a scene's "objects" or a template's root), dormant until
// Finish wakes them. Shared by scene loading and template instantiation.
//
// Object entry:
//   { "name": "Bus01", "tag": "Untagged", "layer": "Props" | 9, "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//     "template": "content/templates/bus.template.json",      (optional: the object is a copy of the
//     template;
//                                                              its own components then override or add)
//     "components": [ { "type": "BoxCollider", "size": [2, 3, 8], "enabled": true }, ... ],
//     "children": [ ...object entries... ] }
// References ("@City/Bus01", "@Hero#HealthManager") name objects of the same file by path from its roots.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/World.h"

namespace sky {

class ObjectTreeBuilder {
public:
    ObjectTreeBuilder(World& world, ReadContext& ctx) : m_world(world), m_ctx(ctx) {}

    /// Creates one object (and its children) from an entry; null after an error (recorded in the context).
    GameObject* Build(const nlohmann::json& entry, Transform* parent);
    /// Resolves references, then either wakes every built root (true) or removes them all (false on errors).
    bool Finish();

    const std::vector<GameObject*>& Roots() const { return m_roots; }

private:
    GameObject* BuildInto(const nlohmann::json& entry, Transform* parent);
    bool ReadObjectHeader(const nlohmann::json& entry, GameObject& object);
    bool ReadTransform(const nlohmann::json& entry, GameObject& object);
    bool ReadComponents(const nlohmann::json& list, GameObject& object);
    bool ReadComponent(const nlohmann::json& entry, GameObject& object);
    bool ReadFields(const nlohmann::json& entry, Component& component);
    GameObject* ExpandTemplate(const nlohmann::json& entry, Transform* parent);
    Object* ResolvePath(std::string_view path, const TypeInfo* type) const;
    GameObject* FindRoot(const std::string& name) const;
    /// Counts one more object against the load's limit; false (with the error recorded once) past it.
    bool CountObject();

    // Objects created so far by one load, shared by the builders of the templates it expands.
    struct Budget {
        int64_t created = 0;
        bool exhausted = false;
    };

    World& m_world;
    ReadContext& m_ctx;
    std::vector<GameObject*> m_roots;
    std::vector<std::string> m_templateStack;  ///< catches a template that contains itself
    std::shared_ptr<Budget> m_budget = std::make_shared<Budget>();
};

}  // namespace sky
