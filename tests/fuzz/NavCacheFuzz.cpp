// Loads arbitrary bytes as a cached navigation mesh and walks an agent over what loads. The key and checksum
// are made to match first, as a hand edit that knows the format would, so the input reaches the tile checks
// and Detour itself: a damaged cache must be refused and rebuilt, never crash the game.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/navigation/Hash64.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/TestGeometry.h"

namespace {

// The file header: the key at byte 8, the checksum over everything else in its last 8 bytes.
constexpr size_t kKeyAt = 8;
constexpr size_t kHeaderSize = 60;

struct Cache {
    std::string directory;
    uint64_t key = 0;
};

// A mesh of a ground and a box, stored once: its file is the seed the inputs grow from. With
// SKY_FUZZ_SEED_DIR set (scripts/fuzz does) the file is copied there, into the corpus.
Cache MakeCache() {
    sky::Log::SetConsoleLevel(sky::LogLevel::Off);
    const std::string folder =
        std::filesystem::path(sky::fuzz::WriteInput(nullptr, 0, "unused")).parent_path();
    Cache cache{folder + "/navcache", 0};
    sky::test::TestGeometry geometry;
    geometry.Ground(-10, -10, 10, 10).Box(2, 2, 3, 3, 4);
    const sky::NavMeshSettings settings;
    cache.key = sky::NavMeshBuilder::CacheKey(geometry.vertices, geometry.indices, settings);
    std::string error;
    const auto mesh = sky::NavMeshBuilder::Build(geometry.vertices, geometry.indices, settings, error);
    const sky::NavMeshCache store(cache.directory);
    if (!mesh || !store.Store(cache.key, *mesh, error))
        std::abort();
    if (const char* seeds = std::getenv("SKY_FUZZ_SEED_DIR")) {
        std::filesystem::copy_file(store.PathOf(cache.key),
                                   std::filesystem::path(seeds) / "ground-and-box.navmesh",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return cache;
}

void Reseal(std::string& bytes, uint64_t key) {
    if (bytes.size() < kHeaderSize)
        return;
    std::memcpy(bytes.data() + kKeyAt, &key, sizeof key);
    sky::Hash64 hash;
    hash.Add(bytes.data(), kHeaderSize - 8);
    hash.Add(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    const uint64_t sum = hash.Value();
    std::memcpy(bytes.data() + kHeaderSize - 8, &sum, sizeof sum);
}

void WalkAnAgent(const sky::NavMesh& mesh) {
    sky::NavCrowd crowd;
    std::string error;
    if (!crowd.Init(mesh, 4, 2.0f, error))
        return;
    const int agent = crowd.Add({-6, 0, -6}, sky::CrowdAgentParams{});
    if (agent < 0)
        return;
    crowd.SetDestination(agent, {6, 0, 6});
    for (int step = 0; step < 10; ++step)
        crowd.Update(0.1f);
}

}  // namespace

// Made before libFuzzer reads its corpus folder, so the seed is among the first inputs.
static const Cache* sharedCache = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const Cache cache = MakeCache();
    sharedCache = &cache;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Cache& cache = *sharedCache;
    const sky::NavMeshCache reader(cache.directory);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Reseal(bytes, cache.key);
    std::ofstream(reader.PathOf(cache.key), std::ios::binary | std::ios::trunc) << bytes;
    std::string problem;
    if (const auto mesh = reader.Load(cache.key, problem))
        WalkAnAgent(*mesh);
    return 0;
}
