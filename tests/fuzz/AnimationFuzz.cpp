// Reads arbitrary bytes as each kind of animation file the game reads (a skeleton, a clip, an animator
// controller) through the same file reader, and plays what parses: root motion over a few loops of a clip.
// Bad files must be refused with an error naming them, never crash or hang.
#include "FuzzSupport.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"
#include "platform/content/ContentFile.h"
#include "platform/scene/World.h"

namespace {

template <typename Asset>
std::shared_ptr<const Asset> ParseAs(const nlohmann::json& json, const sky::ProjectSettings& settings) {
    sky::ReadContext ctx("input.json", &settings);
    std::shared_ptr<const Asset> asset = Asset::Parse(json, ctx);
    return ctx.HasErrors() ? nullptr : asset;
}

void PlayRootMotion(const sky::AnimationClip& clip) {
    const float length = clip.Length();
    for (const float at : {0.0f, length * 0.5f, length})
        clip.RootAt(at);
    for (const bool loop : {false, true})
        clip.RootMotionBetween(length * 0.9f, length * 3.3f, loop);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::Engine& engine = sky::fuzz::SharedEngine();
    const sky::ProjectSettings& settings = engine.GetWorld().Settings();
    const std::string path = sky::fuzz::WriteInput(data, size, "input.json");
    sky::ReadContext limits("input.json", &settings);
    std::string error;
    const std::shared_ptr<const nlohmann::json> json = sky::ContentFile::Read(path, error, limits.Limits());
    if (!json)
        return 0;
    ParseAs<sky::Skeleton>(*json, settings);
    if (const auto clip = ParseAs<sky::AnimationClip>(*json, settings))
        PlayRootMotion(*clip);
    ParseAs<sky::AnimatorController>(*json, settings);
    return 0;
}
