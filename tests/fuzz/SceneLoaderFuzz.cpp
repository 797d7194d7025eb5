// Loads arbitrary bytes as a scene file, the way --scene does, then runs a frame of what was built: bad input
// must be refused with an error, never crash, hang or exhaust memory.
#include "FuzzSupport.h"

#include "platform/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sky::Engine& engine = sky::fuzz::SharedEngine();
    const std::string path = sky::fuzz::WriteInput(data, size, "input.scene.json");
    std::string error;
    if (engine.LoadScene(path, error))
        engine.GetWorld().RunFrame(1.0f / 60.0f);
    engine.GetWorld().DestroyAllNow();
    return 0;
}
