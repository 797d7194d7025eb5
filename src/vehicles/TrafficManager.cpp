/*
 * Lays out one closed lane loop per usable city block, then keeps a list of cars driving those
 * loops near the hero. Start builds the loops before it places the first cars, since each place is
 * drawn from a loop. After that Update walks the list with a cursor, dropping cars that are no
 * longer traffic, moving distant ones and topping up the number. New and moved cars both go
 * through PlaceCar, which asks FindPlace for a spot that passes the distance, view and spacing
 * tests.
 */
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <cmath>

#include "cameras/PlayerCamera.h"
#include "missions/CityBuilder.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/VehicleCamera.h"

namespace skyline {

namespace {

// Places tried per frame before giving up until the next one.
constexpr int kPlaceTries = 12;
// A point within this angle of the main camera's view direction counts as in view (half the field of view of
// a wide screen, with a margin for a turning camera), degrees.
constexpr float kViewHalfAngle = 60.0f;
// Beyond this distance from the camera the fog hides a car being placed, metres.
constexpr float kFarEnough = 320.0f;

}  // namespace

sky::Ref<TrafficManager> TrafficManager::instance;

void TrafficManager::Describe(sky::TypeBuilder<TrafficManager>& t) {
    using T = TrafficManager;
    t.Field("playerCamera", &T::playerCamera);
    t.Field("vehicleCamera", &T::vehicleCamera);
    t.Field("city", &T::city);
    t.Field("hero", &T::hero);
    t.Field("carTemplates", &T::carTemplates);
    t.Field("maxCars", &T::maxCars, [](int n) { return n >= 0 && n <= 200; }, "a number of cars in 0..200");
    t.Field("spawnRadius", &T::spawnRadius);
    t.Field("despawnRadius", &T::despawnRadius);
    t.Field("minSpawnDistance", &T::minSpawnDistance);
    t.Field("laneOffset", &T::laneOffset);
    t.Field("carSpacing", &T::carSpacing);
    t.Field("checksPerFrame", &T::checksPerFrame, [](int n) { return n >= 1; }, "at least 1 car per frame");
    t.Field("seed", &T::seed);
    t.Field("keepClear", &T::keepClear);
    t.Field("keepClearRadius", &T::keepClearRadius);
    t.Field("streetProps", &T::streetProps);
    t.Field("propClearance", &T::propClearance);
}

// `index` must be below CarCount(); an entry can be null until Update's cursor reaches it and
// drops it.
AIVehicle* TrafficManager::Car(size_t index) const {
    return m_cars[index].Get();
}

void TrafficManager::Awake() {
    instance = this;
}

void TrafficManager::OnDestroy() {
    // Clears the shared ref only if it still points here, so a manager that woke later and took
    // over stays registered.
    if (instance == this)
        instance = nullptr;
}

void TrafficManager::Start() {
    // Seeded before any car is placed, so the same seed gives the same sequence of draws.
    m_random = sky::Random(static_cast<uint64_t>(seed));
    if (!hero) {
        if (sky::GameObject* player = GetWorld().FindWithTag("Player"))
            hero = &player->GetTransform();
    }
    BuildLoops();
    if (m_loops.empty() || carTemplates.empty() || !hero)
        return;
    m_cars.reserve(static_cast<size_t>(maxCars));
    // Tries are capped because PlaceCar can fail again and again when few places qualify: 20 cars
    // allow 80 calls. Update fills whatever is still short.
    for (int tries = 0; static_cast<int>(m_cars.size()) < maxCars && tries < maxCars * 4; ++tries)
        PlaceCar(nullptr);
}

void TrafficManager::BuildLoops() {
    m_loops.clear();
    const CityBuilder* streets = city.Get();
    if (!streets)
        return;
    const sky::Transform& frame = streets->GetTransform();
    const float half = streets->BlockSize() * 0.5f;
    // From the kerb to the middle of the lane.
    const float kerbToLane = streets->StreetWidth() * 0.5f - laneOffset;
    // Distance from a block's centre to the lane's middle. A 60 m block on a 14 m street with
    // laneOffset 2.5 gives 30 + (7 - 2.5) = 34.5 m.
    const float reach = half + kerbToLane;
    const std::vector<sky::Vector3> clearPoints = KeepClearPoints(keepClear);
    const std::vector<sky::Vector3> props = KeepClearPoints(streetProps);
    for (int row = 0; row < streets->BlocksPerSide(); ++row) {
        for (int column = 0; column < streets->BlocksPerSide(); ++column) {
            const sky::Vector3 c = streets->BlockCentre(column, row);
            // Clockwise seen from above: up the west side, along the north, down the east, back along the south.
            std::vector<sky::Vector3> loop = {frame.TransformPoint({c.x - reach, 0.0f, c.z - reach}),
                                              frame.TransformPoint({c.x - reach, 0.0f, c.z + reach}),
                                              frame.TransformPoint({c.x + reach, 0.0f, c.z + reach}),
                                              frame.TransformPoint({c.x + reach, 0.0f, c.z - reach})};
            if (!PassesNear(loop, clearPoints, keepClearRadius) && !PassesNear(loop, props, propClearance))
                m_loops.push_back(std::move(loop));
        }
    }
}

bool TrafficManager::PassesNear(const std::vector<sky::Vector3>& loop, const std::vector<sky::Vector3>& points,
                                float radius) {
    for (const sky::Vector3& at : points) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const sky::Vector3& from = loop[i];
            const sky::Vector3 side = loop[(i + 1) % loop.size()] - from;
            // Projects the point onto the side as a fraction of its length, clamped to the ends.
            // For a side from z = 0 to z = 40 and a point at z = 50, 2000 / 1600 = 1.25 becomes 1,
            // so the distance is measured to the corner.
            const float t = sky::Mathf::Clamp01(sky::Vector3::Dot(at - from, side) / side.SqrMagnitude());
            const sky::Vector3 nearest = from + side * t;
            // Taking the height from `nearest` leaves only the distance on the ground, so a marker
            // set above or below the road still counts.
            if (sky::Vector3::Distance({at.x, nearest.y, at.z}, nearest) < radius)
                return true;
        }
    }
    return false;
}

void TrafficManager::Update() {
    if (!hero || m_loops.empty())
        return;
    bool placed = false;
    // The list can shrink inside the loop, so emptiness is tested on every pass. With 20 cars and
    // 2 checks a frame, each car comes up about every 10 frames.
    for (int i = 0; i < checksPerFrame && !m_cars.empty(); ++i) {
        // Wraps the cursor after the last car, and also after a removal has left it equal to the
        // new size.
        m_cursor = m_cursor % m_cars.size();
        AIVehicle* car = m_cars[m_cursor].Get();
        if (!car || car->vehicleStatus != VehicleStatus::AI) {
            // Gone, or taken by the hero: it is no longer traffic.
            m_cars[m_cursor] = m_cars.back();
            // The last car has filled the gap, so the cursor stays put and looks at that car next.
            // The list's order is not kept.
            m_cars.pop_back();
            continue;
        }
        const float distance = sky::Vector3::Distance(car->GetTransform().Position(), hero->Position());
        // If no place is found the car drives on where it is and is tried again when its turn
        // returns.
        if (!placed && distance > despawnRadius)
            placed = PlaceCar(car);
        ++m_cursor;
    }
    if (!placed && static_cast<int>(m_cars.size()) < maxCars && !carTemplates.empty())
        PlaceCar(nullptr);
}

bool TrafficManager::PlaceCar(AIVehicle* reuse) {
    sky::Vector3 position;
    sky::Quaternion rotation;
    size_t loop = 0;
    if (!FindPlace(position, rotation, loop))
        return false;
    AIVehicle* driver = reuse;
    if (driver) {
        // A car with a body is moved through the body, and its velocities are zeroed so it does
        // not arrive with the speed and spin of its old place.
        if (sky::Rigidbody* body = driver->GetComponent<sky::Rigidbody>()) {
            body->SetPosition(position);
            body->SetRotation(rotation);
            body->SetVelocity(sky::Vector3::Zero());
            body->SetAngularVelocity(sky::Vector3::Zero());
        } else {
            driver->GetTransform().SetPositionAndRotation(position, rotation);
        }
    } else {
        // The counter advances even when the model turns out unusable, so one bad entry cannot
        // hold up the rest.
        const sky::PrefabRef& model = carTemplates[m_nextTemplate++ % carTemplates.size()];
        sky::GameObject* car = model ? model->Instantiate(GetWorld(), position, rotation, &GetTransform()) : nullptr;
        driver = car ? car->GetComponent<AIVehicle>() : nullptr;
        if (!driver) {
            // A model without an AIVehicle on its root object cannot be given a loop, so the new
            // object is removed rather than left standing.
            if (car)
                GetWorld().Destroy(*car);
            return false;
        }
        m_cars.push_back(driver);
    }
    // Update treats any other status as a car that has left the traffic, so it is set for new and
    // moved cars alike.
    driver->vehicleStatus = VehicleStatus::AI;
    driver->SetLoop(m_loops[loop]);
    return true;
}

// Needs a hero and at least one loop, which Start and Update check before placing. The outputs for
// position and rotation are written only on success.
bool TrafficManager::FindPlace(sky::Vector3& position, sky::Quaternion& rotation, size_t& loop) {
    sky::Random& random = m_random;
    const sky::Vector3 centre = hero->Position();
    for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
        loop = static_cast<size_t>(random.RangeExclusive(0, static_cast<int>(m_loops.size())));
        const std::vector<sky::Vector3>& points = m_loops[loop];
        const size_t side = static_cast<size_t>(random.RangeExclusive(0, static_cast<int>(points.size())));
        const sky::Vector3& from = points[side];
        const sky::Vector3& to = points[(side + 1) % points.size()];
        // Keep off the corners, where cars turn.
        const sky::Vector3 candidate = sky::Vector3::Lerp(from, to, random.Range(0.15f, 0.85f));
        const float distance = sky::Vector3::Distance(candidate, centre);
        // spawnRadius should stay below despawnRadius, or a car placed near the outer edge could
        // be moved again at its next check; the defaults leave 60 m between them.
        if (distance < minSpawnDistance || distance > spawnRadius || InView(candidate) || NearACar(candidate))
            continue;
        position = candidate;
        // Points are stored in driving order, so facing the next one faces the car along its lane.
        rotation = sky::Quaternion::LookRotation(to - from);
        return true;
    }
    return false;
}

bool TrafficManager::InView(const sky::Vector3& point) const {
    const sky::Camera* camera = sky::Camera::Main(GetWorld());
    if (!camera)
        return false;
    const sky::Transform& eye = camera->GetTransform();
    const sky::Vector3 toPoint = point - eye.Position();
    const float distance = toPoint.Magnitude();
    if (distance > kFarEnough)
        return false;
    // The dot product is distance times the cosine of the angle off the view axis, so no
    // normalising is needed. With cos 60° = 0.5, a point 100 m away is in view when it lies more
    // than 50 m ahead.
    return sky::Vector3::Dot(toPoint, eye.Forward()) > distance * std::cos(kViewHalfAngle * sky::Mathf::kDeg2Rad);
}

bool TrafficManager::NearACar(const sky::Vector3& point) const {
    // Squared lengths are compared to avoid a root per car: 14 m becomes 196.
    const float spacingSquared = carSpacing * carSpacing;
    for (const sky::Ref<AIVehicle>& car : m_cars) {
        const AIVehicle* driver = car.Get();
        if (driver && (driver->GetTransform().Position() - point).SqrMagnitude() < spacingSquared)
            return true;
    }
    return false;
}

}  // namespace skyline
