#pragma once
// Builds the city map that every level shares, as children of its own object, when the object wakes: a square
// grid of blocks with raised sidewalks and buildings of varied footprints and heights (some with roof
// ledges, air-conditioning boxes and water tanks on the roofs), a plaza in the centre block with a low passage
// the hero has to crouch through, a terrace west of the plaza reached by a ramp and by stairs, kerbs, centre
// lines and pedestrian crossings, street lamps, street trees and parked cars; round it a quay wall over water,
// and below everything a volume that ends a fall (FallDeathZone). The facades draw their windows themselves
// (the facade material's window grid). Everything is boxes (BoxCollider
// plus MeshRenderer) sharing a handful of materials, so the renderer draws the city in a few instanced
// batches. The same seed and parameters always give the same city.
//
// Walkable surfaces (ground, sidewalks, plaza, ramp, stairs, terrace), every building and the solid street
// furniture (lamp posts, tree trunks) are navigation-static: walls and posts keep the navigation mesh out of
// where they stand, so paths lead round them (the parked cars' colliders are navigation-static for the same
// reason). Layers: "Ground" for what is
// walked on, "Buildings" for what blocks the camera's view, "Props" for lamps and vehicles.

#include <memory>
#include <vector>

#include "platform/content/Prefab.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace sky {
class Material;
class Random;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

/// The ground points a list of keep-clear objects stands for: each object's position or, for a bare group (an
/// object with children and no component but its transform), the points of what it groups, so a group of
/// barrels keeps every barrel clear and not the group's origin. World space; missing objects are skipped.
std::vector<sky::Vector3> KeepClearPoints(const std::vector<sky::Ref<sky::Transform>>& objects);

class CityBuilder : public sky::Behaviour {
    SKY_COMPONENT(CityBuilder, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<CityBuilder>& t);

    /// Builds the whole map under this object.
    void Awake() override;

    /// Half the edge of the square map (the ground's edge), metres; the map is centred on this object.
    float HalfExtent() const;
    /// Centre of block (column, row) in this object's space; the plaza is the middle block.
    sky::Vector3 BlockCentre(int column, int row) const;
    /// Blocks along each edge of the map.
    int BlocksPerSide() const { return m_blocksPerSide; }
    /// Edge of a block, sidewalks included, metres.
    float BlockSize() const { return m_blockSize; }
    /// Width of every street, kerb to kerb, metres.
    float StreetWidth() const { return m_streetWidth; }
    /// Height of the sidewalks, the plaza and every lot floor above the street.
    static constexpr float kCurbHeight = 0.15f;
    /// Clear height under the plaza passage's ceiling, metres: too low to walk, enough to crouch.
    static constexpr float kPassageClearance = 1.2f;
    /// Height of the terrace roof above its lot floor, metres.
    static constexpr float kTerraceHeight = 4.0f;

private:
    /// An axis-aligned rectangle on the ground plane, in this object's space.
    struct Lot {
        float minX, minZ, maxX, maxZ;
        float Width() const { return maxX - minX; }
        float Depth() const { return maxZ - minZ; }
    };
    /// What a box is and how it takes part in physics, navigation and drawing.
    struct BoxStyle {
        int layer;
        int material;  ///< index into the shared materials
        bool collides = true;
        bool navigationStatic = true;
        bool castsShadows = true;
    };

    void ResolveLayers();
    void CreateMaterials();
    sky::Transform& Group(const char* name);
    sky::GameObject& AddBox(sky::Transform& parent, const char* name, const sky::Vector3& centre,
                            const sky::Vector3& size, const BoxStyle& style, const sky::Color& tint);
    sky::GameObject& AddBox(sky::Transform& parent, const char* name, const sky::Vector3& centre,
                            const sky::Vector3& size, const BoxStyle& style);
    /// An upright cylinder (mesh and a box collider round it) centred at `centre`.
    sky::GameObject& AddCylinder(sky::Transform& parent, const char* name, const sky::Vector3& centre,
                                 float diameter, float height, const BoxStyle& style, const sky::Color& tint);

    void BuildGround();
    /// The quay wall round the map, the water beyond it and, under everything, the volume that ends a fall.
    void BuildEdge();
    /// Centre lines on every street between its crossings and a pedestrian crossing on each arm of each one.
    void BuildMarkings();
    void BuildKerbs(sky::Transform& block, const Lot& edge);
    /// Air-conditioning boxes and now and then a water tank on a roof, all solid (the hero crawls over them).
    void BuildRoofKit(sky::Transform& block, const Lot& footprint, float roofY);
    void BuildTreesAround(const Lot& blockEdge);
    void BuildTree(const sky::Vector3& base);
    void BuildBlock(int column, int row);
    void BuildBuildingsOn(sky::Transform& block, const Lot& lot);
    void BuildBuilding(sky::Transform& block, const Lot& footprint, float height);
    void BuildParapet(sky::Transform& building, const Lot& footprint, float roofY);
    void BuildPlaza(sky::Transform& block, const Lot& lot);
    void BuildPassage(sky::Transform& block, const Lot& lot);
    void BuildTerrace(sky::Transform& block, const Lot& lot);
    void BuildRamp(sky::Transform& block, float x, float lowZ, float highZ, float width);
    void BuildStairs(sky::Transform& block, float x, float lowZ, float highZ, float width);
    void BuildLampsAround(const Lot& blockEdge);
    void BuildLamp(const sky::Vector3& base, float yawDegrees);
    void BuildParkedCars();
    bool KeepsClear(const sky::Vector3& localPoint, float radius) const;

    Lot BlockEdge(int column, int row) const;
    Lot LotOf(const Lot& blockEdge) const;
    int CentreIndex() const { return m_blocksPerSide / 2; }

    // Content fields.
    int m_seed = 1971;             ///< everything random in the layout comes from it
    int m_blocksPerSide = 7;       ///< blocks along each edge (odd, so one block sits in the centre) [3, 15]
    float m_blockSize = 48.0f;     ///< edge of a block, sidewalks included, metres [24, 120]
    float m_streetWidth = 12.0f;   ///< kerb to kerb, metres [6, 40]
    float m_sidewalkWidth = 3.0f;  ///< metres [1, 8]
    float m_minHeight = 8.0f;      ///< lowest building, metres
    float m_maxHeight = 80.0f;     ///< tallest building, metres
    float m_parapetChance = 0.4f;  ///< share of buildings with a roof ledge, 0..1
    int m_parkedCars = 40;         ///< cars parked along the kerbs [0, 400]
    std::vector<sky::PrefabRef> m_parkedCarModels;  ///< templates of the parked cars, one at random a car (none: no cars)
    std::vector<sky::Ref<sky::Transform>>
        m_keepClear;  ///< points (spawn points) that lamps and cars keep away from

    // Build state (only used while Awake runs).
    sky::Random* m_random = nullptr;
    sky::Random* m_details = nullptr;  ///< the finishing touches draw from their own stream: the layout stays put
    int m_groundLayer = 0;
    int m_buildingsLayer = 0;
    int m_propsLayer = 0;
    int m_ignoreRaycastLayer = 0;
    std::vector<std::shared_ptr<sky::Material>> m_materials;
    std::vector<sky::Vector3> m_clearPoints;  ///< m_keepClear in this object's space
    sky::Transform* m_propsGroup = nullptr;
};

}  // namespace skyline
