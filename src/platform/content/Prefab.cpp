/*
 * Loads a template file into a shared, immutable Prefab and builds live copies of it on demand.
 * Load only checks that the path stays inside the project and that the document is one object; its
 * entries are checked by ObjectTreeBuilder at each Instantiate. The PrefabRef codec calls Load, so
 * a component field holds the template ready for use.
 */
#include "platform/content/Prefab.h"

#include "platform/content/ContentFile.h"
#include "platform/content/ObjectTreeBuilder.h"
#include "platform/core/Log.h"

namespace sky {

std::shared_ptr<const Prefab> Prefab::Load(const std::string& root, const std::string& path,
                                           std::string& error, const ReadLimits& limits) {
    std::string file;
    if (!ContentFile::ResolveInside(root, path, file, error))
        return nullptr;
    auto json = ContentFile::ReadCached(file, error, limits);
    if (!json)
        return nullptr;
    if (!json->is_object()) {
        error = Concat(path, ": /: expected one object entry { \"name\": ..., \"components\": [...] }");
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot reach it. The Prefab keeps the path
    // as content wrote it, which is also what the codec writes back.
    return std::shared_ptr<const Prefab>(new Prefab(path, std::move(json)));
}

GameObject* Prefab::Instantiate(World& world, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) const {
    ReadContext ctx(m_path, &world.Settings());
    ObjectTreeBuilder builder(world, ctx);
    GameObject* object = builder.Build(*m_json, parent);
    // Set before Finish, so the object wakes at the requested pose, which replaces the template's
    // own position and rotation.
    if (object)
        object->GetTransform().SetPositionAndRotation(position, rotation);
    // Finish stands first so that it runs even when `object` is null. If it fails it has destroyed
    // the object, and the pointer must not be used.
    if (!builder.Finish() || !object) {
        for (const std::string& e : ctx.Errors())
            Log::Error(Concat("content: Instantiate: ", e));
        return nullptr;
    }
    return object;
}

bool FieldCodec<PrefabRef>::Read(const nlohmann::json& j, PrefabRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string())
        return ctx.Fail("a template path (\"content/templates/x.template.json\")", j);
    std::string error;
    out = Prefab::Load(ctx.AssetRoot(), j.get<std::string>(), error, ctx.Limits());
    return out ? true : ctx.Fail(Concat("a readable template (", error, ")"));
}

}  // namespace sky
