// Reads arbitrary bytes as an input script, the way --input-script does, and plays what loads against the
// hero of the main scene: a bad script must be refused, and no script may put a non-finite number into a
// pose.
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

constexpr int kFramesPlayed = 30;

void RequireFinitePoses(sky::World& world) {
    std::vector<sky::GameObject*> players;
    world.FindAllWithTag("Player", players);
    for (const sky::GameObject* player : players) {
        if (!player->GetTransform().Position().IsFinite() || !player->GetTransform().Rotation().IsFinite())
            std::abort();
    }
    if (const sky::GameObject* camera = world.FindWithTag("MainCamera")) {
        if (!camera->GetTransform().Position().IsFinite())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::InputScript script;
    std::string error;
    if (!sky::InputScript::Load(sky::fuzz::WriteInput(data, size, "input.input.json"), script, error))
        return 0;
    // A fresh game for each script that loads, so that no script depends on what an earlier one left behind.
    // Its data folder keeps the city's navigation mesh, built by the first script and read from the cache
    // by every later one, as the game does from its second start on.
    static const std::string dataDir = (sky::fuzz::ProcessFolder() / "data").string();
    const std::unique_ptr<sky::Engine> engine = sky::fuzz::NewEngine(dataDir);
    if (!engine->LoadScene("MainPlayScene", error)) {
        std::fprintf(stderr, "the main scene did not load: %s\n", error.c_str());
        std::abort();
    }
    sky::World& world = engine->GetWorld();
    world.System<sky::InputSystem>().PlayScript(std::move(script));
    for (int frame = 0; frame < kFramesPlayed; ++frame)
        world.RunFrame(1.0f / 60.0f);
    RequireFinitePoses(world);
    return 0;
}
