#pragma once
// The play scene's traffic: it holds the two cameras the vehicle entry switches between (the hero's orbit
// camera and the vehicle camera), and keeps a budget of traffic cars driving round the blocks near the hero.
//
// Each block of the city is one loop, driven on the right: round the block with the block on the driver's
// right, in the lane `laneOffset` metres from the street's centre line, so cars on neighbouring blocks pass
// each other in opposite lanes and only ever turn right. A block has no loop when its lanes pass near a
// `keepClear` point (where the hero starts, so play begins on a calm street) or run through one of the
// `streetProps` (a bus or a barrel standing in the road, which a car would ram or blow up). Up to `maxCars` cars drive within `spawnRadius` of
// the hero. A car is placed out of the main camera's view, at least `minSpawnDistance` from the hero and clear
// of other cars, and moved to a new place once it is farther than `despawnRadius`. A car the hero takes (its
// traffic driver no longer drives) leaves the traffic and another one takes its place.
//
// The work per frame is bounded: `checksPerFrame` cars are looked at in turn, and at most one car is placed.
// Places are drawn from the manager's own random stream (`seed`).

#include <vector>

#include "platform/content/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class AIVehicle;
class CityBuilder;
class PlayerCamera;
class VehicleCamera;

class TrafficManager : public sky::Behaviour {
    SKY_COMPONENT(TrafficManager, sky::Behaviour)

public:
    /// Content fields: "playerCamera", "vehicleCamera", and the traffic fields below.
    static void Describe(sky::TypeBuilder<TrafficManager>& t);

    /// The live traffic manager of the current scene (null when none exists).
    static sky::Ref<TrafficManager> instance;

    void Awake() override;
    /// Lays out the loops and fills the budget.
    void Start() override;
    /// Looks at a few cars (hand-overs, cars left far behind) and places at most one.
    void Update() override;
    void OnDestroy() override;

    /// The loops the cars drive (world space), one per block.
    const std::vector<std::vector<sky::Vector3>>& Loops() const { return m_loops; }
    /// Traffic cars driving now.
    size_t CarCount() const { return m_cars.size(); }
    /// The traffic driver of car `index` (null once that car is gone).
    AIVehicle* Car(size_t index) const;

    sky::Ref<PlayerCamera> playerCamera;    ///< the hero's orbit camera
    sky::Ref<VehicleCamera> vehicleCamera;  ///< the camera while the hero drives

    sky::Ref<CityBuilder> city;             ///< the street grid (none: no traffic)
    sky::Ref<sky::Transform> hero;          ///< whom the traffic gathers round
    std::vector<sky::PrefabRef> carTemplates;  ///< the cars, taken in turn
    int maxCars = 20;                       ///< traffic cars at most [0, 200]
    float spawnRadius = 160.0f;             ///< metres round the hero in which cars are placed
    float despawnRadius = 220.0f;           ///< metres beyond which a car is moved nearer again
    float minSpawnDistance = 45.0f;         ///< metres from the hero a car is placed at the least
    float laneOffset = 2.5f;                ///< metres from the street's centre line to the lane's
    float carSpacing = 14.0f;               ///< metres between a placed car and any other
    int checksPerFrame = 2;                 ///< cars looked at per frame
    int seed = 4242;                        ///< where the cars are placed comes from it
    /// Points (spawn points) no loop passes near; a bare group stands for each object in it.
    std::vector<sky::Ref<sky::Transform>> keepClear;
    float keepClearRadius = 10.0f;          ///< metres a loop's lanes keep from each of those points
    /// Props in the road (buses, barrels) no lane runs through; a bare group stands for each object in it.
    std::vector<sky::Ref<sky::Transform>> streetProps;
    float propClearance = 4.0f;             ///< metres from a lane's centre to a prop's that let a car pass

private:
    void BuildLoops();
    /// Whether a loop's lanes pass within `radius` of one of `points` (seen from above).
    static bool PassesNear(const std::vector<sky::Vector3>& loop, const std::vector<sky::Vector3>& points,
                           float radius);
    /// Places a new car or moves `reuse` (may be null); false when no free place was found this frame.
    bool PlaceCar(AIVehicle* reuse);
    /// A free place on a loop near the hero, out of view; false when the tries ran out.
    bool FindPlace(sky::Vector3& position, sky::Quaternion& rotation, size_t& loop);
    bool InView(const sky::Vector3& point) const;
    bool NearACar(const sky::Vector3& point) const;

    // The traffic draws from a stream of its own, so it leaves the world's (fights, enemies) as it was.
    sky::Random m_random;
    std::vector<std::vector<sky::Vector3>> m_loops;
    std::vector<sky::Ref<AIVehicle>> m_cars;
    size_t m_cursor = 0;
    size_t m_nextTemplate = 0;
};

}  // namespace skyline
