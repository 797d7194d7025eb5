/*
 * Loads a scene in two steps: Prepare reads the file and checks its outer shape without touching a
 * World, and Build creates the objects from the prepared document. Build hands over to
 * BuildFromJson, which feeds each entry to one ObjectTreeBuilder and finishes it, so a scene is
 * either built completely or its objects are removed again.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/ContentFile.h"
#include "platform/content/ObjectTreeBuilder.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

class PreparedJsonScene final : public PreparedScene {
public:
    PreparedJsonScene(std::string path, std::shared_ptr<const nlohmann::json> json)
        : file(std::move(path)), document(std::move(json)) {}
    std::string file;
    std::shared_ptr<const nlohmann::json> document;
};

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string joined;
    for (const std::string& e : errors)
        joined += (joined.empty() ? "" : "\n") + e;
    return joined;
}

}  // namespace

std::shared_ptr<PreparedScene> SceneLoader::Prepare(const std::string& path, std::string& error) const {
    // Read, not ReadCached: each Prepare parses the file anew, so a changed scene file is picked
    // up.
    auto json = ContentFile::Read(path, error, m_limits);
    if (!json)
        return nullptr;
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        error = Concat(path, ": /: expected a scene { \"objects\": [ ... ] }");
        return nullptr;
    }
    return std::make_shared<PreparedJsonScene>(path, std::move(json));
}

bool SceneLoader::Build(World& world, const PreparedScene& scene, std::string& error) const {
    SKY_ASSERT(dynamic_cast<const PreparedJsonScene*>(&scene), "the scene was prepared by this loader");
    // static_cast checks nothing by itself, so `scene` must come from Prepare of this class; the
    // assertion above tests that only in builds with assertions on.
    const auto& prepared = static_cast<const PreparedJsonScene&>(scene);
    return BuildFromJson(world, *prepared.document, prepared.file, error);
}

bool SceneLoader::BuildFromJson(World& world, const nlohmann::json& document, const std::string& file,
                                std::string& error) {
    ReadContext ctx(file, &world.Settings());
    // Checked again because callers can pass a document that did not go through Prepare.
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        ctx.Fail("a scene { \"objects\": [ ... ] }", document);
        error = JoinErrors(ctx.Errors());
        return false;
    }
    ObjectTreeBuilder builder(world, ctx);
    const auto& objects = document["objects"];
    PathScope scope(ctx, "objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        PathScope item(ctx, i);
        // The result is not needed: errors stay in the context, the loop goes on to the next
        // entry, and Finish reports failure for them all.
        builder.Build(objects[i], nullptr);
    }
    if (!builder.Finish()) {
        error = JoinErrors(ctx.Errors());
        return false;
    }
    return true;
}

}  // namespace sky
