/*
 * Turns the live objects of a World into one JSON document and writes it to a file. Capture walks
 * each root depth first and appends every object to a single flat list, parents before children,
 * with PathWriter turning object references into text. Capture and Write are separate so that a
 * caller can add to the document in between.
 */
#include "platform/content/StateDump.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

class PathWriter final : public WriteContext {
public:
    // An object gives "@City/Bus01" and a component "@City/Bus01#BoxCollider", the notation scene
    // files use. A null pointer fails both casts and gives an empty string.
    std::string PathOf(const Object* object) const override {
        if (const auto* go = dynamic_cast<const GameObject*>(object))
            return "@" + go->Path();
        if (const auto* c = dynamic_cast<const Component*>(object)) {
            return "@" + c->GetGameObject().Path() + "#" + c->Type().Name();
        }
        return {};
    }
};

nlohmann::json CaptureComponents(const GameObject& object, WriteContext& writer) {
    nlohmann::json components = nlohmann::json::object();
    // Starts at 1, leaving out the first component; the pose is written by CaptureTree.
    for (size_t i = 1; i < object.Components().size(); ++i) {
        const Component& c = *object.Components()[i];
        nlohmann::json fields = nlohmann::json::object();
        if (const auto* b = dynamic_cast<const Behaviour*>(&c))
            fields["enabled"] = b->IsEnabled();
        c.Type().ForEachField([&](const FieldInfo& field) { fields[field.name] = field.write(c, writer); });
        std::string key = c.Type().Name();
        // Keys must be unique or a later component would overwrite an earlier one. Three of type
        // BoxCollider become "BoxCollider", "BoxCollider#2" and "BoxCollider#3".
        for (int n = 2; components.contains(key); ++n)
            key = Concat(c.Type().Name(), "#", n);
        components[key] = std::move(fields);
    }
    return components;
}

void CaptureTree(const GameObject& object, WriteContext& writer, nlohmann::json& out) {
    const Transform& t = object.GetTransform();
    const Vector3 p = t.Position();
    const Vector3 r = t.EulerAngles();
    // "active" is the state in the hierarchy, not the object's own switch as in a scene entry.
    // Lists of pairs that start with a string become JSON objects, while the three numbers of a
    // pose stay arrays.
    out.push_back({{"path", object.Path()},
                   {"name", object.Name()},
                   {"tag", object.Tag()},
                   {"layer", object.Layer()},
                   {"active", object.ActiveInHierarchy()},
                   {"position", {p.x, p.y, p.z}},
                   {"rotation", {r.x, r.y, r.z}},
                   {"components", CaptureComponents(object, writer)}});
    for (const Transform* child : t.Children())
        CaptureTree(child->GetGameObject(), writer, out);
}

}  // namespace

nlohmann::json StateDump::Capture(const World& world) {
    PathWriter writer;
    nlohmann::json objects = nlohmann::json::array();
    for (const GameObject* root : world.Roots())
        CaptureTree(*root, writer, objects);
    return {{"scene", world.Scenes().ActiveSceneName()},
            {"time", world.GetTime().time},
            {"objects", std::move(objects)}};
}

bool StateDump::Write(const World& world, const std::string& path, std::string& error) {
    return Write(Capture(world), path, error);
}

bool StateDump::Write(const nlohmann::json& dump, const std::string& path, std::string& error) {
    // Indented by one space per level. nlohmann::json writes numbers that are not finite as null.
    if (!WriteWholeFile(path, dump.dump(1) + '\n', error)) {
        error = Concat("content: state dump ", error);
        return false;
    }
    return true;
}

}  // namespace sky
