// The engine against the library floor: one city world built twice in one process, once on bare Bullet and
// Detour and once through the engine's own objects and World::RunFrame, stepped the same number of times.
//
// The world: a 400 m ground, 200 static box buildings on a street grid, 500 dynamic 1 m cubes dropped on the
// streets, a tiled navigation mesh of it, 50 crowd agents walking to random street points, and 200 rays a
// step. Each benchmark reports its parts per step (physics, crowd, rays; the whole step is the iteration
// time) and the heap allocations per step; at the end a table gives every part for both and the engine's
// ratio to the floor (medians when repeated).
//
//   taskset -c 3 build/test/bench/bench_Floor --benchmark_repetitions=5
//
// Repetitions interleave the two sides at random (alternating runs on one core), and each run starts from a
// fresh world, so every run sees the same drop, the same paths and the same rays.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kCitySize = 400.0f;
constexpr int kBlocksPerSide = 14;  // 196 buildings and 4 kiosks: 200
// About 28.57 m from one street line to the next. A building covers 60% of that, 17.14 m, which
// leaves streets about 11.4 m wide.
constexpr float kPitch = kCitySize / kBlocksPerSide;
constexpr float kHalf = kCitySize * 0.5f;
constexpr int kCubes = 500;
constexpr int kAgents = 50;
constexpr int kRays = 200;
constexpr float kRayLength = 50.0f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 25;  // the cubes are falling, the paths are being planned
// Both benchmarks are registered with this fixed count; 250 steps of 0.02 s cover 5 s of simulated
// time.
constexpr int kMeasuredSteps = 250;

// ---- the city, as plain data both sides build from ----

struct Box {
    sky::Vector3 center;
    sky::Vector3 size;
};

struct City {
    // The ground is 1 m thick and centred at -0.5, so its top lies at y = 0, the level that
    // building, cube and agent heights start from.
    Box ground{{0, -0.5f, 0}, {kCitySize, 1, kCitySize}};
    std::vector<Box> buildings;
    std::vector<sky::Vector3> cubes;
    std::vector<std::pair<sky::Vector3, sky::Vector3>> agents;  // start, destination
    std::vector<std::pair<sky::Vector3, sky::Vector3>> rays;    // origin, unit direction
};

// A point on a street: the streets run along x and z on the lines between the blocks.
sky::Vector3 StreetPoint(std::mt19937& random, float height) {
    std::uniform_int_distribution<int> line(1, kBlocksPerSide - 1);
    // Keeps the point 5 m inside the ends of the street. The sideways offset of at most 3 m stays
    // within the 5.7 m between a street's centre line and the building walls.
    std::uniform_real_distribution<float> along(-kHalf + 5, kHalf - 5);
    std::uniform_real_distribution<float> across(-3, 3);
    const float street = -kHalf + static_cast<float>(line(random)) * kPitch + across(random);
    const float position = along(random);
    // One more draw decides whether the street runs along z or along x, by swapping the two
    // coordinates. All draws come from the caller's generator, so adding or removing one here
    // changes the points that follow.
    return random() % 2 == 0 ? sky::Vector3{street, height, position} : sky::Vector3{position, height, street};
}

const City& TheCity() {
    // Built on the first call and then shared by both sides, so the two worlds and their rays come
    // from the same numbers.
    static const City city = [] {
        City c;
        for (int i = 0; i < kBlocksPerSide; ++i) {
            for (int j = 0; j < kBlocksPerSide; ++j) {
                // The remainder runs from 0 to 4, giving heights of 10, 18, 26, 34 or 42 m: for i
                // = 2, j = 1 it is 17 % 5 = 2, so 26 m. Centring the box at half its height puts
                // its base on the ground.
                const float height = 10.0f + static_cast<float>((i * 7 + j * 3) % 5) * 8.0f;
                c.buildings.push_back({{-kHalf + (static_cast<float>(i) + 0.5f) * kPitch, height * 0.5f,
                                        -kHalf + (static_cast<float>(j) + 0.5f) * kPitch},
                                       {kPitch * 0.6f, height, kPitch * 0.6f}});
            }
        }
        for (const int k : {2, 12}) {
            for (const int m : {2, 12}) {
                c.buildings.push_back(
                    {{-kHalf + static_cast<float>(k) * kPitch, 2, -kHalf + static_cast<float>(m) * kPitch},
                     {3, 4, 3}});
            }
        }
        // 13 streets along z, a cube every 10 m on each, in three layers of drop height.
        for (int i = 0; i < kCubes; ++i) {
            const float x = -kHalf + static_cast<float>(1 + i % 13) * kPitch +
                            static_cast<float>((i * 7) % 5 - 2) * 1.5f;
            // The row advances after every 13 cubes. Cube 499 is in row 38, at z = 190, so all of
            // them start over the ground; raising kCubes much further would run off its end.
            const float z = -190.0f + static_cast<float>(i / 13) * 10.0f;
            c.cubes.push_back({x, 0.5f + static_cast<float>(i % 3) * 1.2f, z});
        }
        // The fixed seed makes the points repeat from one process to the next. Agents draw first
        // and rays after them, so changing kAgents also changes the rays.
        std::mt19937 random(1971);
        for (int i = 0; i < kAgents; ++i) {
            const sky::Vector3 start = StreetPoint(random, 0);
            c.agents.emplace_back(start, StreetPoint(random, 0));
        }
        std::uniform_real_distribution<float> height(1, 30);
        std::uniform_real_distribution<float> unit(-1, 1);
        for (int i = 0; i < kRays; ++i) {
            const sky::Vector3 origin = StreetPoint(random, height(random));
            // Even rays go straight down and odd ones slant. The constant -0.2 keeps a slanted
            // direction from being zero, which could not be normalized.
            const sky::Vector3 direction = i % 2 == 0 ? sky::Vector3::Down()
                                                      : sky::Vector3{unit(random), -0.2f, unit(random)};
            // The unit length matters: both sides scale the direction by kRayLength or pass that
            // length along with it. A vertical ray starts at most 30 m up, so its 50 m are enough
            // to reach the ground.
            c.rays.emplace_back(origin, direction.Normalized());
        }
        return c;
    }();
    return city;
}

// ---- the parts of one step, per benchmark run ----

struct Parts {
    double physics = 0, crowd = 0, rays = 0;
    int64_t allocations = 0;
    int hits = 0;

    void Report(benchmark::State& state) const {
        const auto perStep = [&](double seconds) {
            // kAvgIterations makes the library divide the total by the iteration count: 0.05 s
            // over 250 steps is shown as 200 us.
            return benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
        };
        state.counters["physics_us"] = perStep(physics);
        state.counters["crowd_us"] = perStep(crowd);
        state.counters["rays_us"] = perStep(rays);
        state.counters["allocs/step"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
        // Shows whether both sides' rays meet about the same things; a large difference would mean
        // that the ray times don't compare like with like.
        state.counters["hits/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    }
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// ---- the floor: bare Bullet and Detour ----

btVector3 Bt(const sky::Vector3& v) {
    return {v.x, v.y, v.z};
}

// Bullet's world and Detour's crowd driven directly, with no objects or components between them.
// The mesh is borrowed and must outlive this object, because the crowd and the query keep using
// it.
class BareCity {
public:
    explicit BareCity(const sky::NavMesh& mesh)
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {
        const City& city = TheCity();
        m_world.setGravity({0, -9.81f, 0});
        AddStatic(city.ground);
        for (const Box& building : city.buildings)
            AddStatic(building);
        m_cube = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
        // Bullet needs the inertia to let a body turn; left at zero, the cubes would fall without
        // ever tumbling. For 10 kg and a 1 m edge it is 10 / 12 * (1 + 1), about 1.67 on each
        // axis.
        m_cube->calculateLocalInertia(10.0f, inertia);
        for (const sky::Vector3& at : city.cubes) {
            // All 500 bodies share one shape. The motion state is null, so the start position
            // comes from m_startWorldTransform.
            btRigidBody::btRigidBodyConstructionInfo info(10.0f, nullptr, m_cube.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(at));
            info.m_angularDamping = 0.05f;
            m_bodies.push_back(std::make_unique<btRigidBody>(info));
            // Bullet stores only the raw pointer; m_bodies owns the body, and the destructor must
            // take it out of the world before it is freed.
            m_world.addRigidBody(m_bodies.back().get());
        }

        m_crowd = dtAllocCrowd();
        m_query = dtAllocNavMeshQuery();
        // Room for 128 agents, well above the 50 added, and a largest agent radius of 2 m.
        m_crowd->init(128, 2.0f, &mesh.Detour());
        m_query->init(&mesh.Detour(), 2048);
        dtCrowdAgentParams params{};
        params.radius = 0.4f;
        params.height = 1.8f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        // Twelve radii, 4.8 m, for noticing neighbours; the next line allows 30 radii, 12 m, for
        // shortening the path.
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.separationWeight = 2.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                             DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        for (const auto& [start, destination] : city.agents) {
            float placed[3];
            dtPolyRef ref = 0;
            // Moves the start point onto the nearest polygon within the crowd's own search box, so
            // the agent is added on the mesh and not at the raw street point.
            m_query->findNearestPoly(&start.x, m_crowd->getQueryExtents(), m_crowd->getFilter(0), &ref, placed);
            const int id = m_crowd->addAgent(placed, &params);
            dtPolyRef target = 0;
            float goal[3];
            m_query->findNearestPoly(&destination.x, m_crowd->getQueryExtents(), m_crowd->getFilter(0), &target,
                                     goal);
            // addAgent returns -1 when no slot is free, and a zero target means that no polygon
            // was found near the destination; either way no move is requested. The request only
            // queues the search, which later crowd updates carry out.
            if (id >= 0 && target)
                m_crowd->requestMoveTarget(id, target, goal);
        }
    }

    ~BareCity() {
        // The destructor body runs before any member is destroyed, so the bodies leave the world
        // while both still exist.
        for (auto& body : m_bodies)
            m_world.removeRigidBody(body.get());
        for (auto& body : m_statics)
            m_world.removeRigidBody(body.get());
        // Detour's objects come from its own allocator and must go back through the matching free
        // functions, not delete.
        dtFreeCrowd(m_crowd);
        dtFreeNavMeshQuery(m_query);
    }

    // Does the same work whether or not parts is given; a null pointer only drops the figures.
    // Each clock reading ends one part and starts the next, so nothing between them goes
    // uncounted.
    void Step(Parts* parts) {
        const Clock::time_point start = Clock::now();
        // With zero substeps Bullet advances once by exactly the given time. Any other value would
        // switch to its internal fixed step, 1/60 s by default, and the step count would no longer
        // match the engine's.
        m_world.stepSimulation(kStep, 0);
        const Clock::time_point physics = Clock::now();
        m_crowd->update(kStep, nullptr);
        const Clock::time_point crowd = Clock::now();
        int hits = 0;
        for (const auto& [origin, direction] : TheCity().rays) {
            const btVector3 from = Bt(origin);
            // Bullet takes the two end points of a ray, not a direction and a length.
            const btVector3 to = Bt(origin + direction * kRayLength);
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            m_world.rayTest(from, to, ray);
            hits += ray.hasHit() ? 1 : 0;
        }
        const Clock::time_point rays = Clock::now();
        if (parts) {
            parts->physics += Seconds(start, physics);
            parts->crowd += Seconds(physics, crowd);
            parts->rays += Seconds(crowd, rays);
            parts->hits += hits;
        }
    }

private:
    void AddStatic(const Box& box) {
        // Bullet boxes take half extents, so the 400 x 1 x 400 ground becomes 200 x 0.5 x 200.
        // Each box has its own shape, which must exist before the body that points to it.
        m_boxes.push_back(std::make_unique<btBoxShape>(Bt(box.size * 0.5f)));
        // A mass of zero makes the body static in Bullet.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_boxes.back().get());
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(box.center));
        m_statics.push_back(std::make_unique<btRigidBody>(info));
        m_world.addRigidBody(m_statics.back().get());
    }

    // The declaration order matters. The world is built from the four objects above it, so it must
    // come after them, and members are destroyed in reverse: bodies first, then the shapes they
    // point to, then the world and its parts.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<std::unique_ptr<btBoxShape>> m_boxes;
    std::unique_ptr<btBoxShape> m_cube;
    std::vector<std::unique_ptr<btRigidBody>> m_statics;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    dtCrowd* m_crowd = nullptr;
    dtNavMeshQuery* m_query = nullptr;
};

// ---- the engine ----

// Two subsystems that bracket the others: the first is created before them and the last after, so their
// hooks run just before and just after the physics step and the navigation update inside World::RunFrame.
struct Brackets {
    // One start time serves both phases, because each opening is followed by its own closing
    // before the next phase opens.
    Clock::time_point opened;
    Parts* parts = nullptr;
};
// Global because the world creates the brackets by type, which leaves no way to hand them the
// Parts of the current run.
Brackets g_brackets;

class OpeningBracket final : public sky::Subsystem {
public:
    using Subsystem::Subsystem;
    void FixedSimulate(float) override { g_brackets.opened = Clock::now(); }
    void Simulate(float) override { g_brackets.opened = Clock::now(); }
};

// Adds the time since the opening bracket to the part that matches the phase: fixed steps to
// physics, frame updates to crowd. The work of any subsystem created between the two brackets is
// counted as well.
class ClosingBracket final : public sky::Subsystem {
public:
    using Subsystem::Subsystem;
    void FixedSimulate(float) override {
        // Null while the world loads and settles, so those steps leave no figures.
        if (g_brackets.parts)
            g_brackets.parts->physics += Seconds(g_brackets.opened, Clock::now());
    }
    void Simulate(float) override {
        if (g_brackets.parts)
            g_brackets.parts->crowd += Seconds(g_brackets.opened, Clock::now());
    }
};

// Describes a box by its centre and its full size, not the half extents that Bullet takes in
// BareCity.
nlohmann::json BoxObject(const std::string& name, const Box& box, bool navigationStatic) {
    return {{"name", name},
            {"position", {box.center.x, box.center.y, box.center.z}},
            {"components",
             {{{"type", "BoxCollider"},
               {"size", {box.size.x, box.size.y, box.size.z}},
               {"navigationStatic", navigationStatic}}}}};
}

nlohmann::json EngineScene() {
    const City& city = TheCity();
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(BoxObject("Ground", city.ground, true));
    for (size_t i = 0; i < city.buildings.size(); ++i)
        objects.push_back(BoxObject("Building" + std::to_string(i), city.buildings[i], true));
    for (size_t i = 0; i < city.cubes.size(); ++i) {
        nlohmann::json cube = BoxObject("Cube" + std::to_string(i), {city.cubes[i], {1, 1, 1}}, false);
        // The same 10 kg as on the bare side; if one mass changes, the other must too, or the two
        // worlds drop different cubes.
        cube["components"].push_back({{"type", "Rigidbody"}, {"mass", 10}});
        objects.push_back(std::move(cube));
    }
    // Only the start goes into the scene. EngineCity gives each agent its destination once the
    // scene has been loaded.
    for (size_t i = 0; i < city.agents.size(); ++i) {
        const sky::Vector3& at = city.agents[i].first;
        objects.push_back({{"name", "Agent" + std::to_string(i)},
                           {"position", {at.x, at.y, at.z}},
                           {"components", {{{"type", "NavMeshAgent"}, {"speed", 3.5}}}}});
    }
    return {{"objects", objects}};
}

// Every EngineCity uses this one directory and main deletes it at the end, so both must get the
// path from here.
std::string CacheDirectory() {
    return (std::filesystem::temp_directory_path() / "bench-floor").string();
}

// The same city as BareCity, loaded as a scene and stepped through World::RunFrame. A failed load
// throws, since a run without the world would measure nothing useful.
class EngineCity {
public:
    EngineCity() {
        sky::ProjectSettings settings;
        std::string error;
        if (!settings.Load(std::string(SKY_SOURCE_DIR) + "/content/settings/project.json", error))
            throw std::runtime_error(error);
        settings.SetRoot(SKY_SOURCE_DIR);
        sky::WorldOptions options;
        options.headless = true;
        options.dataDir = CacheDirectory();  // the mesh is built once, then read back
        m_engine = sky::Engine::CreateWithSettings(std::move(settings), options);
        sky::World& world = m_engine->GetWorld();
        // Must come before the scene is built, which brings in the subsystems to be timed; created
        // later, it would open after some of them had already run.
        world.System<OpeningBracket>();
        if (!sky::SceneLoader::BuildFromJson(world, EngineScene(), "floor city", error))
            throw std::runtime_error(error);
        world.NotifySceneLoaded();
        // Created after the load notification, so that it follows the subsystems that loading
        // brought in.
        world.System<ClosingBracket>();
        std::vector<sky::NavMeshAgent*> agents;
        world.FindObjectsOfType(agents);
        // Pairs agents with destinations by index, which relies on the search returning them in
        // scene order and finding none beyond those in EngineScene.
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(TheCity().agents[i].second);
        m_physics = &world.System<sky::PhysicsWorld>();
    }

    sky::World& World() { return m_engine->GetWorld(); }

    void Step(Parts* parts) {
        // Set just for the frame and cleared straight after it, so the brackets never keep a
        // pointer to a Parts that has gone out of scope.
        g_brackets.parts = parts;
        World().RunFrame(kStep);  // exactly one fixed step per frame
        g_brackets.parts = nullptr;
        // The rays are cast after the frame with their own clock, so they count in neither physics
        // nor crowd. Whatever else RunFrame does outside the brackets shows up only in the whole
        // step.
        const Clock::time_point start = Clock::now();
        int hits = 0;
        sky::RaycastHit hit;
        for (const auto& [origin, direction] : TheCity().rays)
            hits += m_physics->Raycast(origin, direction, hit, kRayLength) ? 1 : 0;
        if (parts) {
            parts->rays += Seconds(start, Clock::now());
            parts->hits += hits;
        }
    }

    /// The triangles the engine builds its navigation mesh from, for the floor's own mesh.
    void NavigationTriangles(std::vector<sky::Vector3>& vertices, std::vector<int>& indices) const {
        // Takes just the colliders marked navigationStatic, here the ground and the buildings. The
        // cubes are left out, so the mesh has no holes where they happen to lie.
        m_physics->ForEachCollider([&](const sky::Collider& collider) {
            if (collider.IsNavigationStatic())
                collider.AppendWorldTriangles(vertices, indices);
        });
    }
    const sky::NavMeshSettings& NavigationSettings() { return World().System<sky::NavigationSystem>().Settings(); }

private:
    std::unique_ptr<sky::Engine> m_engine;
    sky::PhysicsWorld* m_physics = nullptr;
};

// The floor walks the same mesh the engine builds (the same triangles and settings).
const sky::NavMesh& FloorMesh() {
    // Built on the first call from a temporary EngineCity, which is gone before the bare city is
    // made. Being static, the mesh outlives every BareCity that borrows it, and repetitions don't
    // build it again.
    static const std::unique_ptr<sky::NavMesh> mesh = [] {
        EngineCity engine;
        std::vector<sky::Vector3> vertices;
        std::vector<int> indices;
        engine.NavigationTriangles(vertices, indices);
        std::string error;
        auto built = sky::NavMeshBuilder::Build(vertices, indices, engine.NavigationSettings(), error);
        if (!built)
            throw std::runtime_error(error);
        return built;
    }();
    return *mesh;
}

// Works with any type that has Step(Parts*), so both sides go through the same loop and carry the
// same measuring cost.
template <typename CityType>
void Run(benchmark::State& state, CityType& city) {
    for (int i = 0; i < kSettleSteps; ++i)
        city.Step(nullptr);
    Parts parts;
    for (auto _ : state) {
        // The counter is read right around the step, so allocations made by the benchmark library
        // between iterations stay out of the figure.
        const int64_t before = sky::test::HeapAllocations();
        city.Step(&parts);
        parts.allocations += sky::test::HeapAllocations() - before;
    }
    parts.Report(state);
}

void BM_FloorBare(benchmark::State& state) {
    // The mesh and the city are made before the timing loop starts, so their cost is not part of
    // any step.
    BareCity city(FloorMesh());
    Run(state, city);
}

void BM_FloorEngine(benchmark::State& state) {
    EngineCity city;
    Run(state, city);
}

// A fixed count stops the library from choosing its own, which would give the faster side more
// steps and so a different stretch of the simulation.
BENCHMARK(BM_FloorBare)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);
BENCHMARK(BM_FloorEngine)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredSteps);

// Prints the usual table, then the parts of both sides and the engine's ratios (from medians when repeated).
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, only the median is kept; single runs, means and deviations are
            // passed over. Without them there is no median, so the one run is used.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            // The bare function name, without suffixes such as the iteration count, so that it
            // matches the names looked up in Finalize.
            const std::string name = run.run_name.function_name;
            Figures& figures = m_figures[name];
            // Given in the benchmark's own unit, microseconds here, like the part counters;
            // changing Unit() on the registrations would break that match.
            figures.step = run.GetAdjustedRealTime();
            // at() throws when the name is missing, so these names must stay the same as those in
            // Parts::Report.
            figures.physics = run.counters.at("physics_us");
            figures.crowd = run.counters.at("crowd_us");
            figures.rays = run.counters.at("rays_us");
            figures.allocations = run.counters.at("allocs/step");
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto bare = m_figures.find("BM_FloorBare");
        const auto engine = m_figures.find("BM_FloorEngine");
        // When a filter has run only one side there is nothing to compare, and the second table is
        // left out.
        if (bare == m_figures.end() || engine == m_figures.end())
            return;
        const Figures& b = bare->second;
        const Figures& e = engine->second;
        std::printf("\n%-12s %12s %12s %8s\n", "per step", "floor (us)", "engine (us)", "ratio");
        const auto line = [](const char* part, double floor, double ours) {
            // The ratio is engine over floor: 200 us against 260 us prints 1.30x. A floor of zero
            // prints 0.00x instead of dividing by it.
            std::printf("%-12s %12.1f %12.1f %7.2fx\n", part, floor, ours, floor > 0 ? ours / floor : 0.0);
        };
        line("physics", b.physics, e.physics);
        line("crowd", b.crowd, e.crowd);
        line("rays", b.rays, e.rays);
        line("whole step", b.step, e.step);
        std::printf("%-12s %12.3f %12.3f\n", "allocations", b.allocations, e.allocations);
    }

private:
    struct Figures {
        double step = 0, physics = 0, crowd = 0, rays = 0, allocations = 0;
    };
    std::map<std::string, Figures> m_figures;
};

}  // namespace

int main(int argc, char** argv) {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, ahead of the user's own flags, so a later flag on the
    // command line can still turn interleaving off.
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize removes the flags it knows and lowers count; whatever remains is reported as an
    // error.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Only after the last run, since each EngineCity may read the stored mesh from here. Deleting
    // it makes the next process start without one.
    std::filesystem::remove_all(CacheDirectory());
    return 0;
}
