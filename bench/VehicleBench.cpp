// What traffic costs: the play scene's frame with 0 and with 20 traffic cars driving round the blocks (the
// difference is the traffic's share), and 20 of Bullet's own raycast vehicles on a bare ground box for
// comparison (per physics step; the game runs 50 steps a second, 0.83 per 60 Hz frame).

#include <fstream>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace {

constexpr float kStep = 0.02f;

void QuietLog() {
    sky::Log::SetConsoleLevel(sky::LogLevel::Warning);
}

/// The play scene with the traffic budget set to `cars`.
nlohmann::json PlaySceneWithTraffic(int cars) {
    std::ifstream file(sky::test::SourceDir() + "/content/scenes/MainPlayScene.scene.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    for (nlohmann::json& object : scene["objects"]) {
        // value() gives an empty string for an object without a name. Both names must match the
        // scene file; otherwise the budget written there stays in force.
        if (object.value("name", "") != "Traffic")
            continue;
        for (nlohmann::json& component : object["components"]) {
            if (component.value("type", "") == "TrafficManager")
                component["maxCars"] = cars;
        }
    }
    return scene;
}

void BM_PlaySceneFrameWithTraffic(benchmark::State& state) {
    QuietLog();
    const int cars = static_cast<int>(state.range(0));
    sky::test::TestWorld world;
    world.LoadSceneJson(PlaySceneWithTraffic(cars));
    world.StepSeconds(5.0);  // the level starts, the cars get going
    for (auto _ : state)
        world.Step();
    state.counters["cars"] = cars;
}
BENCHMARK(BM_PlaySceneFrameWithTraffic)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(3.0);

/// Bullet alone: a ground box and `count` raycast vehicles of the hatchback's size and tuning, full throttle.
class BareVehicles {
public:
    // Builds everything up front, so Step only simulates. Bullet's boxes take half extents: the
    // ground is 800 by 1 by 800, the chassis 1.7 by 1 by 3.8. All cars share one compound shape.
    explicit BareVehicles(int count)
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
          m_groundShape(btVector3(400, 0.5f, 400)),
          m_chassisShape(btVector3(0.85f, 0.5f, 1.9f)),
          m_raycaster(&m_world) {
        m_world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the body static. Without a motion state Bullet uses the start transform,
        // and -0.5 puts the ground's top at y 0.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &m_groundShape);
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        m_ground = std::make_unique<btRigidBody>(groundInfo);
        m_world.addRigidBody(m_ground.get());
        // The body's origin is its centre of mass. Raising the box by 0.9 leaves the weight low,
        // 0.4 below the chassis floor.
        m_compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)), &m_chassisShape);
        btVector3 inertia;
        m_compound.calculateLocalInertia(1100, inertia);
        for (int i = 0; i < count; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1100, nullptr, &m_compound, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % 5) * 8.0f - 16.0f, 0.05f,
                                                           static_cast<float>(i / 5) * 12.0f - 300.0f));
            auto body = std::make_unique<btRigidBody>(info);
            // A body that comes to rest would otherwise fall asleep and drop out of the measured
            // cost.
            body->setActivationState(DISABLE_DEACTIVATION);
            m_world.addRigidBody(body.get());
            btRaycastVehicle::btVehicleTuning tuning;
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &m_raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                // Wheels 0 and 1 are in front; odd ones are at positive x. Each suspension ray is
                // rest length plus radius, 0.3 + 0.34 = 0.64 long, and starts 0.05 + 0.62 = 0.67
                // above the ground, so a car first drops 0.03 before its wheels touch.
                const btVector3 at((w % 2) ? 0.78f : -0.78f, 0.62f, (w < 2) ? 1.25f : -1.25f);
                // addWheel copies the default tuning into the wheel, so these values are set
                // afterwards. The next addWheel may move the wheel array, so the reference is good
                // for this pass only.
                btWheelInfo& wheel =
                    vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.34f, tuning, w < 2);
                wheel.m_suspensionStiffness = 30;
                wheel.m_wheelsDampingCompression = 4.4f;
                wheel.m_wheelsDampingRelaxation = 2.8f;
                wheel.m_frictionSlip = 1.3f;
                wheel.m_rollInfluence = 0.08f;
            }
            // The force stays set on the two front wheels until changed, so Step need not apply it
            // again.
            vehicle->applyEngineForce(1500, 0);
            vehicle->applyEngineForce(1500, 1);
            m_world.addAction(vehicle.get());
            m_bodies.push_back(std::move(body));
            m_vehicles.push_back(std::move(vehicle));
        }
    }
    // The world holds raw pointers and, being declared before the bodies, is destroyed after them,
    // so it must let go of them here.
    ~BareVehicles() {
        for (auto& vehicle : m_vehicles)
            m_world.removeAction(vehicle.get());
        for (auto& body : m_bodies)
            m_world.removeRigidBody(body.get());
        m_world.removeRigidBody(m_ground.get());
    }
    // With 0 as the substep limit Bullet takes one step of exactly the given length and carries no
    // time over.
    void Step() { m_world.stepSimulation(kStep, 0, kStep); }

private:
    // The order of these members matters. They are built top down and destroyed bottom up: the
    // world needs the four above it, and the vehicles must go before the bodies and the raycaster
    // they point to.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    btBoxShape m_groundShape;
    btBoxShape m_chassisShape;
    btCompoundShape m_compound;
    btDefaultVehicleRaycaster m_raycaster;
    std::unique_ptr<btRigidBody> m_ground;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> m_vehicles;
};

void BM_BareBulletRaycastVehiclesStep(benchmark::State& state) {
    BareVehicles vehicles(static_cast<int>(state.range(0)));
    // 50 steps of 0.02 s let the cars drop onto their springs before timing starts.
    for (int i = 0; i < 50; ++i)
        vehicles.Step();
    for (auto _ : state)
        vehicles.Step();
}
BENCHMARK(BM_BareBulletRaycastVehiclesStep)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
