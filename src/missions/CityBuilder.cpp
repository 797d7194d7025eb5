/*
 * Builds a city of blocks and streets out of scaled primitives, centred on this object, in a
 * single pass from Awake. Awake first fills the state the build methods share: two seeded random
 * streams, layer indices, materials, kept-clear points and the props group. Ground, quay and road
 * paint come next, then the blocks row by row, then the parked cars. One stream settles the
 * buildings and the other the finishing touches, so extra detail draws move no building. The
 * streams and the material table last only as long as Awake, so the build methods cannot run
 * later.
 */
#include "missions/CityBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "missions/FallDeathZone.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

using sky::Color;
using sky::GameObject;
using sky::Transform;
using sky::Vector3;

namespace {

// The few materials the whole city shares; per-object colour comes from renderer tints.
enum CityMaterial {
    kAsphalt,
    kPavement,
    kPlazaStone,
    kFacade,
    kLedge,
    kConcrete,
    kLampPole,
    kLampHead,
    kKerbStone,
    kCentreLine,
    kCrossing,
    kRoofKit,
    kTrunk,
    kFoliage,
    kQuayStone,
    kWater,
    // Must stay last: it sizes the material table, and the values above are the indices into that
    // table.
    kMaterialCount
};

constexpr float kAlley = 2.0f;           ///< gap between neighbouring buildings of one block
constexpr float kOpenCellChance = 0.1f;  ///< share of inner building cells left as open yards
constexpr float kLedgeThickness = 0.3f;
constexpr float kLedgeHeight = 1.0f;
constexpr float kStepRise = 0.25f;     ///< stair steps stay below the navigation mesh's climb limit
constexpr float kLampSpacing = 12.0f;  ///< lamps stand this far either side of each block side's middle
constexpr float kLampHeight = 5.5f;
constexpr float kCarSlotSpacing = 6.5f;
constexpr float kCarKeepClear = 8.0f;  ///< metres between a parked car and a kept-clear point
constexpr float kLampKeepClear = 3.0f;
constexpr float kStoreyHeight = 3.3f;  ///< the facades' window rows
constexpr float kKerbWidth = 0.3f;
constexpr float kPaintHeight = 0.02f;  ///< road paint stands this far proud of the asphalt
constexpr float kCrossingDepth = 3.0f;
constexpr float kTreeKeepClear = 3.0f;
constexpr float kTreeInset = 0.9f;  ///< trunk from the kerb's edge
constexpr float kWaterLevel = -1.2f;
/// The quay wall stands this high above the street: a run stops at it, a jump clears it.
constexpr float kQuayHeight = 1.1f;
constexpr float kQuayThickness = 0.5f;

/// Facade colours: warm stone, brick, sand, pale blue, grey, cream, terracotta, sage.
constexpr std::array<Color, 8> kFacadeColors = {{{0.86f, 0.80f, 0.70f, 1.0f},
                                                 {0.72f, 0.42f, 0.34f, 1.0f},
                                                 {0.90f, 0.84f, 0.62f, 1.0f},
                                                 {0.62f, 0.72f, 0.82f, 1.0f},
                                                 {0.66f, 0.67f, 0.70f, 1.0f},
                                                 {0.94f, 0.91f, 0.84f, 1.0f},
                                                 {0.80f, 0.55f, 0.40f, 1.0f},
                                                 {0.62f, 0.70f, 0.60f, 1.0f}}};
/// Leaves: summer greens and one autumn tree in a few.
constexpr std::array<Color, 4> kFoliageColors = {{{0.32f, 0.52f, 0.25f, 1.0f},
                                                  {0.26f, 0.45f, 0.22f, 1.0f},
                                                  {0.40f, 0.56f, 0.28f, 1.0f},
                                                  {0.72f, 0.50f, 0.20f, 1.0f}}};
/// Car paints: red, blue, white, black, silver, yellow.
constexpr std::array<Color, 6> kCarColors = {{{0.75f, 0.12f, 0.10f, 1.0f},
                                              {0.15f, 0.30f, 0.70f, 1.0f},
                                              {0.92f, 0.92f, 0.90f, 1.0f},
                                              {0.12f, 0.12f, 0.14f, 1.0f},
                                              {0.62f, 0.64f, 0.67f, 1.0f},
                                              {0.92f, 0.74f, 0.15f, 1.0f}}};

std::shared_ptr<sky::Material> MakeMaterial(const char* name, const Color& color,
                                            const Color& emission = Color::Black()) {
    auto material = std::make_shared<sky::Material>(name);
    material->SetColor(color);
    material->SetEmission(emission);
    return material;
}

/// Cuts `length` into `parts` pieces of random share (each at least a quarter of an even share) with
/// `gap` between them; returns the piece starts and ends in order.
std::vector<std::pair<float, float>> Split(sky::Random& random, float start, float length, int parts,
                                           float gap) {
    std::vector<float> shares(static_cast<size_t>(parts));
    float total = 0.0f;
    for (float& share : shares) {
        share = random.Range(0.6f, 1.4f);
        total += share;
    }
    // The gaps are taken off before the shares are applied, so the pieces and gaps together fill
    // the length exactly. A length of 40 in two parts with a gap of 2 leaves 38; shares of 0.6 and
    // 1.4 give 11.4 and 26.6, so the pieces run 0 to 11.4 and 13.4 to 40.
    const float usable = length - gap * static_cast<float>(parts - 1);
    std::vector<std::pair<float, float>> pieces;
    float at = start;
    for (const float share : shares) {
        const float size = usable * share / total;
        pieces.emplace_back(at, at + size);
        at += size + gap;
    }
    return pieces;
}

}  // namespace

namespace {

// An object with children and just one component of its own is taken as a mere folder, whose
// position says nothing about what has to be kept clear.
bool IsBareGroup(const sky::Transform& object) {
    return object.ChildCount() > 0 && object.GetGameObject().Components().size() == 1;
}

// Walks down through bare groups and stops at the first object that is more than one: its position
// is added and its children are not visited. An object without children is never a bare group, so
// the recursion ends at the leaves.
void AppendKeepClearPoints(const sky::Transform& object, std::vector<Vector3>& out) {
    if (!IsBareGroup(object)) {
        out.push_back(object.Position());
        return;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        AppendKeepClearPoints(*object.Child(i), out);
}

}  // namespace

// Returns world positions and skips unset references. Awake turns the points into the city's local
// space before KeepsClear uses them.
std::vector<Vector3> KeepClearPoints(const std::vector<sky::Ref<sky::Transform>>& objects) {
    std::vector<Vector3> points;
    for (const sky::Ref<sky::Transform>& object : objects) {
        if (const sky::Transform* found = object.Get())
            AppendKeepClearPoints(*found, points);
    }
    return points;
}

void CityBuilder::Describe(sky::TypeBuilder<CityBuilder>& t) {
    t.Field("seed", &CityBuilder::m_seed);
    // An odd count leaves one middle block for the plaza, and at least three give it a neighbour
    // on either side for the terrace and the tall tower.
    t.Field(
        "blocksPerSide", &CityBuilder::m_blocksPerSide, [](int n) { return n >= 3 && n <= 15 && n % 2 == 1; },
        "an odd number of blocks in 3..15");
    t.Field(
        "blockSize", &CityBuilder::m_blockSize, [](float s) { return s >= 24.0f && s <= 120.0f; },
        "metres in 24..120");
    t.Field(
        "streetWidth", &CityBuilder::m_streetWidth, [](float s) { return s >= 6.0f && s <= 40.0f; },
        "metres in 6..40");
    t.Field(
        "sidewalkWidth", &CityBuilder::m_sidewalkWidth, [](float s) { return s >= 1.0f && s <= 8.0f; },
        "metres in 1..8");
    // Each height is checked alone here; that the minimum does not exceed the maximum is checked
    // in Awake, when both are known.
    t.Field(
        "minHeight", &CityBuilder::m_minHeight, [](float h) { return h >= 3.0f; }, "metres >= 3");
    t.Field(
        "maxHeight", &CityBuilder::m_maxHeight, [](float h) { return h >= 3.0f && h <= 400.0f; },
        "metres in 3..400");
    t.Field(
        "parapetChance", &CityBuilder::m_parapetChance, [](float c) { return c >= 0.0f && c <= 1.0f; },
        "a share in 0..1");
    t.Field(
        "parkedCars", &CityBuilder::m_parkedCars, [](int n) { return n >= 0 && n <= 400; },
        "a count in 0..400");
    t.Field("parkedCarModels", &CityBuilder::m_parkedCarModels);
    t.Field("keepClear", &CityBuilder::m_keepClear);
}

// A street runs outside the outermost blocks too, so there is one street more than there are
// blocks. Five blocks of 40 m with 12 m streets make 5 x 52 / 2 + 6 = 136 m from the centre to the
// edge.
float CityBuilder::HalfExtent() const {
    return static_cast<float>(m_blocksPerSide) * (m_blockSize + m_streetWidth) * 0.5f + m_streetWidth * 0.5f;
}

// The middle block sits at the local origin and its neighbours one pitch away: with 40 m blocks
// and 12 m streets, the next column is centred at x = 52.
Vector3 CityBuilder::BlockCentre(int column, int row) const {
    const float pitch = m_blockSize + m_streetWidth;
    return {static_cast<float>(column - CentreIndex()) * pitch, 0.0f,
            static_cast<float>(row - CentreIndex()) * pitch};
}

CityBuilder::Lot CityBuilder::BlockEdge(int column, int row) const {
    const Vector3 centre = BlockCentre(column, row);
    const float half = m_blockSize * 0.5f;
    return {centre.x - half, centre.z - half, centre.x + half, centre.z + half};
}

// Takes the sidewalk off all four sides, so a 40 m block with 3 m sidewalks leaves a lot of 34 m.
CityBuilder::Lot CityBuilder::LotOf(const Lot& blockEdge) const {
    return {blockEdge.minX + m_sidewalkWidth, blockEdge.minZ + m_sidewalkWidth,
            blockEdge.maxX - m_sidewalkWidth, blockEdge.maxZ - m_sidewalkWidth};
}

void CityBuilder::Awake() {
    // Stops before anything is created, since the random height ranges below need the minimum
    // under the maximum.
    if (m_minHeight > m_maxHeight) {
        sky::Log::Error(sky::Concat("city: ", GetGameObject().Path(), ": minHeight ", m_minHeight,
                                    " is above maxHeight ", m_maxHeight,
                                    "; expected minHeight <= maxHeight"));
        return;
    }
    sky::Random random(static_cast<uint64_t>(m_seed));
    // The detail stream gets a seed of its own so that it does not repeat the layout stream: seed
    // 0 gives 1 here, where the layout stream has 0. The cast comes before the product, which is
    // thus worked out in 64 bits.
    sky::Random details(static_cast<uint64_t>(m_seed) * 2654435761u + 1u);
    m_random = &random;
    m_details = &details;
    ResolveLayers();
    CreateMaterials();
    m_clearPoints = KeepClearPoints(m_keepClear);
    // The city may stand anywhere and be turned, while lamps, trees and cars are placed in its
    // local space, so the points are brought into that space once.
    for (Vector3& point : m_clearPoints)
        point = GetTransform().InverseTransformPoint(point);
    // Has to exist before the blocks are built, because their lamps and trees are attached to it.
    m_propsGroup = &Group("Props");
    BuildGround();
    BuildEdge();
    BuildMarkings();
    // The visiting order is part of the result: each block draws from the shared streams, so
    // swapping the loops would give another city for the same seed.
    for (int row = 0; row < m_blocksPerSide; ++row) {
        for (int column = 0; column < m_blocksPerSide; ++column)
            BuildBlock(column, row);
    }
    // Comes after the blocks because the car shuffle draws from the layout stream. A different
    // number of cars therefore leaves the buildings where they were.
    BuildParkedCars();
    // Both generators are locals of this call, so the pointers are cleared before they would
    // dangle.
    m_random = nullptr;
    m_details = nullptr;
    m_materials.clear();
}

void CityBuilder::ResolveLayers() {
    const auto& settings = GetWorld().Settings();
    auto layer = [&](const char* name) {
        const int index = settings.LayerByName(name);
        // A negative index means the name is unknown. The build then goes on with layer 0, so one
        // wrong name costs a layer and an error line, not the city.
        if (index >= 0)
            return index;
        sky::Log::Error(
            sky::Concat("city: the project settings have no layer \"", name,
                        "\" (content/settings/project.json: layers); the city uses Default instead"));
        return 0;
    };
    m_groundLayer = layer("Ground");
    m_buildingsLayer = layer("Buildings");
    m_propsLayer = layer("Props");
    m_ignoreRaycastLayer = layer("Ignore Raycast");
}

void CityBuilder::CreateMaterials() {
    // The table gets its full size first, because the lines below write to it by index.
    m_materials.assign(kMaterialCount, nullptr);
    m_materials[kAsphalt] = MakeMaterial("city asphalt", {0.30f, 0.31f, 0.33f, 1.0f});
    m_materials[kPavement] = MakeMaterial("city pavement", {0.68f, 0.67f, 0.64f, 1.0f});
    m_materials[kPlazaStone] = MakeMaterial("city plaza", {0.80f, 0.74f, 0.64f, 1.0f});
    // White leaves the colour of a building to the tint that BuildBuilding gives its renderer, so
    // one material serves every facade.
    m_materials[kFacade] = MakeMaterial("city facade", Color::White());
    m_materials[kFacade]->SetFloat("windowFloorHeight", kStoreyHeight);
    m_materials[kLedge] = MakeMaterial("city ledge", {0.45f, 0.44f, 0.43f, 1.0f});
    m_materials[kConcrete] = MakeMaterial("city concrete", {0.74f, 0.73f, 0.71f, 1.0f});
    m_materials[kLampPole] = MakeMaterial("city lamp pole", {0.18f, 0.20f, 0.22f, 1.0f});
    m_materials[kLampHead] = MakeMaterial("city lamp", {1.0f, 0.95f, 0.80f, 1.0f}, {0.9f, 0.8f, 0.55f, 1.0f});
    m_materials[kKerbStone] = MakeMaterial("city kerb", {0.80f, 0.79f, 0.76f, 1.0f});
    m_materials[kCentreLine] = MakeMaterial("city centre line", {0.92f, 0.92f, 0.88f, 1.0f});
    m_materials[kCentreLine]->SetFloat("stripePeriod", 6.0f);
    m_materials[kCrossing] = MakeMaterial("city crossing", {0.92f, 0.92f, 0.88f, 1.0f});
    m_materials[kCrossing]->SetFloat("stripePeriod", 1.0f);
    m_materials[kRoofKit] = MakeMaterial("city roof kit", {0.60f, 0.62f, 0.64f, 1.0f});
    m_materials[kTrunk] = MakeMaterial("city tree trunk", {0.36f, 0.27f, 0.20f, 1.0f});
    m_materials[kFoliage] = MakeMaterial("city foliage", Color::White());
    m_materials[kQuayStone] = MakeMaterial("city quay", {0.58f, 0.56f, 0.52f, 1.0f});
    m_materials[kWater] = MakeMaterial("city water", {0.16f, 0.30f, 0.38f, 1.0f});
}

Transform& CityBuilder::Group(const char* name) {
    return GetWorld().CreateObject(name, &GetTransform()).GetTransform();
}

GameObject& CityBuilder::AddBox(Transform& parent, const char* name, const Vector3& centre,
                                const Vector3& size, const BoxStyle& style, const Color& tint) {
    // The object stays dormant until its layer, transform, collider and renderer are set, so it
    // wakes up complete.
    GameObject& box = GetWorld().CreateDormantObject(name, &parent);
    box.SetLayer(style.layer);
    box.GetTransform().SetLocalPosition(centre);
    // The size is given as a local scale, so the parent must be unscaled for the numbers to be
    // metres. The groups and blocks made here meet this, and a box should not itself become the
    // parent of another.
    box.GetTransform().SetLocalScale(size);
    // The navigation flag has an effect only on a box that collides, as it is set on the collider.
    if (style.collides)
        box.AddComponent<sky::BoxCollider>().SetNavigationStatic(style.navigationStatic);
    auto& renderer = box.AddComponent<sky::MeshRenderer>();
    renderer.SetMaterial(m_materials[static_cast<size_t>(style.material)]);
    renderer.SetTint(tint);
    renderer.SetCastShadows(style.castsShadows);
    GetWorld().Awaken(box);
    return box;
}

GameObject& CityBuilder::AddBox(Transform& parent, const char* name, const Vector3& centre,
                                const Vector3& size, const BoxStyle& style) {
    return AddBox(parent, name, centre, size, style, Color::White());
}

// The scale takes half the height because of the mesh's two units: a 2.4 m tank gets a vertical
// scale of 1.2, and 1.2 x 2 is 2.4 again. The diameter goes in unchanged.
GameObject& CityBuilder::AddCylinder(Transform& parent, const char* name, const Vector3& centre, float diameter,
                                     float height, const BoxStyle& style, const Color& tint) {
    // The cylinder mesh is two units tall; its box collider keeps to the mesh's own bounds.
    GameObject& object = AddBox(parent, name, centre, {diameter, height * 0.5f, diameter}, style, tint);
    object.GetComponent<sky::MeshRenderer>()->SetMesh(sky::PrimitiveMesh::Cylinder);
    // The collider size is in the object's own units and is multiplied by the same scale, so 2
    // units here also reach the full height. A cylinder that does not collide has no collider to
    // adjust.
    if (auto* collider = object.GetComponent<sky::BoxCollider>())
        collider->SetSize({1.0f, 2.0f, 1.0f});
    return object;
}

void CityBuilder::BuildGround() {
    const float extent = HalfExtent() * 2.0f;
    // The slab is 1 m thick and centred half a metre down, which puts its top at y = 0, the level
    // the other heights are measured from.
    AddBox(GetTransform(), "Street", {0.0f, -0.5f, 0.0f}, {extent, 1.0f, extent}, {m_groundLayer, kAsphalt});
}

void CityBuilder::BuildEdge() {
    Transform& edge = Group("Edge");
    const float half = HalfExtent();
    // The wall's foot stands in the water; its outer face sits a hair outside the street's so the two do
    // not fight over the same pixels.
    const float bottom = kWaterLevel - 0.5f;
    // The foot lies at -1.2 - 0.5 = -1.7 and the top at 1.1, so the wall is 2.8 m high and its
    // centre comes out at y = -0.3.
    const float height = kQuayHeight - bottom;
    const float middle = half - kQuayThickness * 0.5f + 0.005f;
    const BoxStyle quay{m_buildingsLayer, kQuayStone};
    const Vector3 alongX{half * 2.0f, height, kQuayThickness};
    // Shorter by a wall thickness at both ends, because the walls along x already fill the
    // corners.
    const Vector3 alongZ{kQuayThickness, height, half * 2.0f - 2.0f * kQuayThickness};
    const float y = bottom + height * 0.5f;
    AddBox(edge, "QuayWall", {0.0f, y, middle}, alongX, quay);
    AddBox(edge, "QuayWall", {0.0f, y, -middle}, alongX, quay);
    AddBox(edge, "QuayWall", {middle, y, 0.0f}, alongZ, quay);
    AddBox(edge, "QuayWall", {-middle, y, 0.0f}, alongZ, quay);
    // Open water out to the far shore the sky paints on the horizon.
    const float water = half * 8.0f;
    // The top face lies at the water level of -1.2. The box is only drawn, so a falling body
    // passes through it into the zone below.
    AddBox(edge, "Water", {0.0f, kWaterLevel - 0.5f, 0.0f}, {water, 1.0f, water},
           {m_groundLayer, kWater, false, false, false});
    // A jump over the wall ends in the water; anything that ever got below the street ends there too.
    constexpr float kDepth = 1000.0f;
    GameObject& zone = GetWorld().CreateDormantObject("FallDeathZone", &edge);
    zone.SetLayer(m_ignoreRaycastLayer);
    // The zone's top lies 0.3 m under the water, at -1.5, which is also below the street slab's
    // underside at -1, so nobody standing on the street touches it. Its depth of 1000 m keeps even
    // a fast faller inside it from one physics step to the next.
    zone.GetTransform().SetLocalPosition({0.0f, kWaterLevel - 0.3f - kDepth * 0.5f, 0.0f});
    zone.GetTransform().SetLocalScale({water, kDepth, water});
    auto& volume = zone.AddComponent<sky::BoxCollider>();
    // As a trigger the volume detects bodies without stopping them.
    volume.SetIsTrigger(true);
    volume.SetNavigationStatic(false);
    zone.AddComponent<FallDeathZone>();
    // Woken last, once the trigger flag and the FallDeathZone component are in place.
    GetWorld().Awaken(zone);
}

void CityBuilder::BuildMarkings() {
    Transform& markings = Group("Markings");
    const float pitch = m_blockSize + m_streetWidth;
    const BoxStyle centreLine{m_groundLayer, kCentreLine, false, false, false};
    const BoxStyle crossing{m_groundLayer, kCrossing, false, false, false};
    const float y = kPaintHeight * 0.5f;
    // Leaves room for a crossing at both ends: a 40 m block gets a line of 34 m.
    const float lineLength = m_blockSize - 2.0f * kCrossingDepth;
    // Street centre lines lie half a pitch off the block centres, one more than there are blocks.
    for (int line = 0; line <= m_blocksPerSide; ++line) {
        const float across = (static_cast<float>(line - CentreIndex()) - 0.5f) * pitch;
        for (int block = 0; block < m_blocksPerSide; ++block) {
            const float along = static_cast<float>(block - CentreIndex()) * pitch;
            // Puts the crossing flush with the block's corner. For a 40 m block the middle is at
            // 18.5 m, so the paint covers 17 to 20 m and begins where the centre line ends.
            const float crossingMiddle = m_blockSize * 0.5f - kCrossingDepth * 0.5f;
            for (const float yaw : {0.0f, 90.0f}) {
                // yaw 0: a street along z at x = across; yaw 90: along x at z = across.
                const sky::Quaternion turn = sky::Quaternion::Euler(0.0f, yaw, 0.0f);
                // Position and rotation take the same turn, so one set of sums serves both street
                // directions. This works because the lines lie symmetrically about the city's
                // centre, so turning the whole set by 90 degrees lands on the cross streets.
                auto place = [&](const char* name, float alongOffset, const Vector3& size, const BoxStyle& style,
                                 float extraYaw) {
                    GameObject& paint =
                        AddBox(markings, name, turn * Vector3{across, y, along + alongOffset}, size, style);
                    paint.GetTransform().SetLocalRotation(turn * sky::Quaternion::Euler(0.0f, extraYaw, 0.0f));
                };
                place("CentreLine", 0.0f, {0.15f, kPaintHeight, lineLength}, centreLine, 0.0f);
                // The zebra's bars run with the traffic: across the street is the stripes' own length.
                for (const float side : {-1.0f, 1.0f})
                    place("Crossing", side * crossingMiddle,
                          {kCrossingDepth - 0.6f, kPaintHeight, m_streetWidth - 1.0f}, crossing, 90.0f);
            }
        }
    }
}

void CityBuilder::BuildBlock(int column, int row) {
    GameObject& block = GetWorld().CreateObject(sky::Concat("Block_", column, "_", row), &GetTransform());
    Transform& parent = block.GetTransform();
    const Lot edge = BlockEdge(column, row);
    const Lot lot = LotOf(edge);
    const bool plaza = column == CentreIndex() && row == CentreIndex();
    const Vector3 centre = BlockCentre(column, row);
    // The slab covers the entire block, not just its rim, and its top is the level on which
    // buildings, lamps and trees stand.
    AddBox(parent, plaza ? "Plaza" : "Sidewalk", {centre.x, kCurbHeight * 0.5f, centre.z},
           {m_blockSize, kCurbHeight, m_blockSize}, {m_groundLayer, plaza ? kPlazaStone : kPavement});
    BuildKerbs(parent, edge);
    if (plaza) {
        BuildPlaza(parent, lot);
    } else if (column == CentreIndex() - 1 && row == CentreIndex()) {
        BuildTerrace(parent, lot);
    } else if (column == CentreIndex() + 1 && row == CentreIndex()) {
        // A tall tower facing the plaza across the street: a clear wall to leap at from the first spawn
        // point.
        const float towerWidth = lot.Width() * 0.4f;
        // The tower takes the 40 percent of the lot nearest the plaza. Its height is drawn from
        // the upper half of the range: heights of 12 to 60 m give 30 to 60 m, while a minimum of
        // 40 m would give 40 to 60 m.
        BuildBuilding(parent, {lot.minX, lot.minZ, lot.minX + towerWidth, lot.maxZ},
                      m_random->Range(std::max(m_minHeight, m_maxHeight * 0.5f), m_maxHeight));
        // The rest of the lot is filled as usual, one alley further on. Of a 34 m lot the tower
        // takes 13.6 m and the alley 2 m, which leaves 18.4 m.
        BuildBuildingsOn(parent, {lot.minX + towerWidth + kAlley, lot.minZ, lot.maxX, lot.maxZ});
    } else {
        BuildBuildingsOn(parent, lot);
    }
    BuildLampsAround(edge);
    BuildTreesAround(edge);
}

void CityBuilder::BuildKerbs(Transform& block, const Lot& edge) {
    // A band of paler stone along the sidewalk's edge, a centimetre proud of it on top and outside so it
    // covers the sidewalk's own edge. Only drawn: the sidewalk itself is the step.
    constexpr float kProud = 0.01f;
    const BoxStyle kerb{m_groundLayer, kKerbStone, false, false, false};
    const float height = kCurbHeight + kProud;
    const float y = height * 0.5f;
    // Moves the band's centre inward by 0.14 m; with half its width of 0.15 m, the outer face ends
    // 0.01 m outside the block edge.
    const float inset = kKerbWidth * 0.5f - kProud;
    const float centreX = (edge.minX + edge.maxX) * 0.5f;
    const float centreZ = (edge.minZ + edge.maxZ) * 0.5f;
    const Vector3 alongX{edge.Width() + 2.0f * kProud, height, kKerbWidth};
    // Fits exactly between the inner faces of the two bands along x, so no two tops overlap at the
    // corners. A 40 m block gives 40 - 0.28 - 0.3 = 39.42 m.
    const Vector3 alongZ{kKerbWidth, height, edge.Depth() - 2.0f * inset - kKerbWidth};
    AddBox(block, "Kerb", {centreX, y, edge.maxZ - inset}, alongX, kerb);
    AddBox(block, "Kerb", {centreX, y, edge.minZ + inset}, alongX, kerb);
    AddBox(block, "Kerb", {edge.maxX - inset, y, centreZ}, alongZ, kerb);
    AddBox(block, "Kerb", {edge.minX + inset, y, centreZ}, alongZ, kerb);
}

void CityBuilder::BuildBuildingsOn(Transform& block, const Lot& lot) {
    // Up to three by three cells. The number of draws that follow depends on these two, so any
    // change to the draws here alters the blocks built afterwards.
    const int columns = m_random->RangeInclusive(1, 3);
    const int rows = m_random->RangeInclusive(1, 3);
    const auto xs = Split(*m_random, lot.minX, lot.Width(), columns, kAlley);
    const auto zs = Split(*m_random, lot.minZ, lot.Depth(), rows, kAlley);
    for (const auto& [minZ, maxZ] : zs) {
        for (const auto& [minX, maxX] : xs) {
            // A lot of one or two cells is always built up in full, since a yard there would empty
            // half of it or more. For such lots the chance is not drawn at all.
            const bool inner = columns * rows > 2;
            if (inner && m_random->Value() < kOpenCellChance)
                continue;
            // Mostly mid-rise, now and then a tower.
            const float u = m_random->Value();
            // Squaring the draw pulls the heights toward the minimum. Between 12 and 60 m, a draw
            // of 0.5 gives 12 + 48 x 0.25 = 24 m, and 0.9 gives about 51 m.
            BuildBuilding(block, {minX, minZ, maxX, maxZ}, m_minHeight + (m_maxHeight - m_minHeight) * u * u);
        }
    }
}

void CityBuilder::BuildBuilding(Transform& block, const Lot& footprint, float height) {
    Color tint = kFacadeColors[static_cast<size_t>(
        m_random->RangeExclusive(0, static_cast<int>(kFacadeColors.size())))];
    // One factor for all three channels changes the brightness and keeps the hue. The brightest
    // channel in the palette, 0.94, reaches 0.987 at most, so nothing passes 1.
    const float shade = m_random->Range(0.9f, 1.05f);
    tint = {tint.r * shade, tint.g * shade, tint.b * shade, 1.0f};
    const float centreX = (footprint.minX + footprint.maxX) * 0.5f;
    const float centreZ = (footprint.minZ + footprint.maxZ) * 0.5f;
    AddBox(block, "Building", {centreX, kCurbHeight + height * 0.5f, centreZ},
           {footprint.Width(), height, footprint.Depth()}, {m_buildingsLayer, kFacade}, tint);
    if (m_random->Value() < m_parapetChance)
        BuildParapet(block, footprint, kCurbHeight + height);
    // Draws from the detail stream only, so changing the roof equipment does not disturb the
    // buildings that follow.
    BuildRoofKit(block, footprint, kCurbHeight + height);
}

void CityBuilder::BuildRoofKit(Transform& block, const Lot& footprint, float roofY) {
    constexpr float kMargin = 1.5f;  // clear of the parapet: the hero can walk round the roof's edge
    const Lot roof{footprint.minX + kMargin, footprint.minZ + kMargin, footprint.maxX - kMargin,
                   footprint.maxZ - kMargin};
    // The margins take 3 m off each dimension, so a footprint under 6 m stays bare. The limit also
    // keeps the position ranges below in order: the widest unit, 2.2 m, still has 0.8 m to move in
    // on a 3 m roof.
    if (roof.Width() < 3.0f || roof.Depth() < 3.0f)
        return;
    const BoxStyle kit{m_buildingsLayer, kRoofKit};
    const int units = m_details->RangeInclusive(0, 3);
    for (int i = 0; i < units; ++i) {
        const Vector3 size{m_details->Range(1.0f, 2.2f), m_details->Range(0.7f, 1.2f),
                           m_details->Range(1.0f, 1.8f)};
        // Half the unit's own size is kept from each side, so the whole unit stays within the
        // margins.
        const float x = m_details->Range(roof.minX + size.x * 0.5f, roof.maxX - size.x * 0.5f);
        const float z = m_details->Range(roof.minZ + size.z * 0.5f, roof.maxZ - size.z * 0.5f);
        AddBox(block, "AirConditioner", {x, roofY + size.y * 0.5f, z}, size, kit);
    }
    constexpr float kTankFrame = 1.4f;
    constexpr float kTankHeight = 2.4f;
    constexpr float kTankDiameter = 2.6f;
    // The tank needs 5.2 m both ways, twice its diameter, or the ranges below would be reversed.
    // The chance comes last, so small roofs use no draw for it; about three in ten of the others
    // get a tank.
    if (roof.Width() < kTankDiameter * 2.0f || roof.Depth() < kTankDiameter * 2.0f ||
        m_details->Value() > 0.3f)
        return;
    // A wooden drum on a steel frame.
    const float x = m_details->Range(roof.minX + kTankDiameter, roof.maxX - kTankDiameter);
    const float z = m_details->Range(roof.minZ + kTankDiameter, roof.maxZ - kTankDiameter);
    AddBox(block, "TankFrame", {x, roofY + kTankFrame * 0.5f, z}, {2.0f, kTankFrame, 2.0f}, kit,
           {0.35f, 0.36f, 0.38f, 1.0f});
    // The drum rests on the frame: it starts 1.4 m above the roof and ends at 3.8 m.
    AddCylinder(block, "WaterTank", {x, roofY + kTankFrame + kTankHeight * 0.5f, z}, kTankDiameter, kTankHeight,
                kit, {0.62f, 0.46f, 0.32f, 1.0f});
}

void CityBuilder::BuildParapet(Transform& block, const Lot& footprint, float roofY) {
    const BoxStyle ledge{m_buildingsLayer, kLedge};
    const float y = roofY + kLedgeHeight * 0.5f;
    // Moves each ledge inward by half its thickness, so its outer face is flush with the wall. The
    // ledge then covers 0.3 m of the roof's 1.5 m margin and leaves 1.2 m to walk on beside the
    // equipment.
    const float half = kLedgeThickness * 0.5f;
    const float centreX = (footprint.minX + footprint.maxX) * 0.5f;
    const float centreZ = (footprint.minZ + footprint.maxZ) * 0.5f;
    // The side ledges fit between the other two: a roof 10 m deep gets sides of 9.4 m, and the
    // corners are not filled twice.
    const float sideDepth = footprint.Depth() - 2.0f * kLedgeThickness;
    AddBox(block, "Ledge", {centreX, y, footprint.maxZ - half},
           {footprint.Width(), kLedgeHeight, kLedgeThickness}, ledge);
    AddBox(block, "Ledge", {centreX, y, footprint.minZ + half},
           {footprint.Width(), kLedgeHeight, kLedgeThickness}, ledge);
    AddBox(block, "Ledge", {footprint.maxX - half, y, centreZ}, {kLedgeThickness, kLedgeHeight, sideDepth},
           ledge);
    AddBox(block, "Ledge", {footprint.minX + half, y, centreZ}, {kLedgeThickness, kLedgeHeight, sideDepth},
           ledge);
}

void CityBuilder::BuildPlaza(Transform& block, const Lot& lot) {
    const float centreX = (lot.minX + lot.maxX) * 0.5f;
    const float centreZ = (lot.minZ + lot.maxZ) * 0.5f;
    const BoxStyle stone{m_buildingsLayer, kConcrete};
    AddBox(block, "Pedestal", {centreX, kCurbHeight + 0.5f, centreZ}, {6.0f, 1.0f, 6.0f}, stone);
    // Stands on the pedestal: its centre at 4.5 m with half its height of 7 m puts the foot at 1
    // m, the pedestal's top, and the tip at 8 m above the sidewalk.
    AddBox(block, "Monument", {centreX, kCurbHeight + 4.5f, centreZ}, {1.2f, 7.0f, 1.2f}, stone,
           {0.85f, 0.78f, 0.60f, 1.0f});
    // The lot is square, so a quarter of its width serves both directions. On a 34 m lot the
    // planters stand 8.5 m from the monument along each axis.
    const float inset = lot.Width() * 0.25f;
    for (const float dx : {-inset, inset}) {
        for (const float dz : {-inset, inset}) {
            AddBox(block, "Planter", {centreX + dx, kCurbHeight + 0.3f, centreZ + dz}, {3.0f, 0.6f, 3.0f},
                   stone, {0.45f, 0.62f, 0.38f, 1.0f});
        }
    }
    BuildPassage(block, lot);
}

void CityBuilder::BuildPassage(Transform& block, const Lot& lot) {
    // A low gallery on the plaza's east edge with a passage through it along x; its mouth faces the street.
    constexpr float kLength = 6.0f;
    constexpr float kClearWidth = 3.0f;
    constexpr float kWallWidth = 4.5f;
    constexpr float kHeight = 3.0f;
    GameObject& passage = GetWorld().CreateObject("Passage", &block);
    Transform& parent = passage.GetTransform();
    // The outer end is flush with the lot's edge, so the sidewalk remains free in front of the
    // mouth.
    const float centreX = lot.maxX - kLength * 0.5f;
    const float centreZ = (lot.minZ + lot.maxZ) * 0.5f;
    const BoxStyle style{m_buildingsLayer, kFacade};
    const Color tint{0.70f, 0.46f, 0.38f, 1.0f};
    // Places the walls so that the clear width remains between them: 3.75 m to a wall's centre
    // less half its 4.5 m leaves 1.5 m on each side of the middle.
    const float wallOffset = (kClearWidth + kWallWidth) * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        AddBox(parent, side < 0 ? "WallSouth" : "WallNorth",
               {centreX, kCurbHeight + kHeight * 0.5f, centreZ + side * wallOffset},
               {kLength, kHeight, kWallWidth}, style, tint);
    }
    // The ceiling fills the space from the clearance up to the walls' top, so the roof is level
    // all over. The clearance must stay under the 3 m wall height, or there would be no ceiling
    // left.
    const float roofThickness = kHeight - kPassageClearance;
    AddBox(parent, "Ceiling", {centreX, kCurbHeight + kPassageClearance + roofThickness * 0.5f, centreZ},
           {kLength, roofThickness, kClearWidth}, style, tint);
}

void CityBuilder::BuildTerrace(Transform& block, const Lot& lot) {
    // A low flat roof in the middle of the lot: a ramp climbs to it from the south kerb, stairs from the
    // north.
    constexpr float kHalfDepth = 8.0f;
    constexpr float kSideStrip = 6.0f;
    const float centreX = (lot.minX + lot.maxX) * 0.5f;
    const float centreZ = (lot.minZ + lot.maxZ) * 0.5f;
    // The strip leaves room on the west for the building added at the end: 6 m less the 2 m alley
    // makes it 4 m wide. That is too narrow for roof equipment, so BuildRoofKit adds none there.
    const float minX = lot.minX + kSideStrip;
    const float maxX = lot.maxX - kSideStrip;
    AddBox(block, "Terrace", {(minX + maxX) * 0.5f, kCurbHeight + kTerraceHeight * 0.5f, centreZ},
           {maxX - minX, kTerraceHeight, kHalfDepth * 2.0f}, {m_buildingsLayer, kConcrete},
           {0.85f, 0.80f, 0.72f, 1.0f});
    BuildRamp(block, centreX - 8.0f, lot.minZ, centreZ - kHalfDepth, 6.0f);
    // Stairs and ramp both end at the terrace's edges, 8 m either side of its middle line. On a 34
    // m lot each has 17 - 8 = 9 m to climb in.
    BuildStairs(block, centreX + 8.0f, lot.maxZ, centreZ + kHalfDepth, 4.0f);
    // A building on the west strip closes the terrace block toward the next street.
    BuildBuilding(block, {lot.minX, lot.minZ, minX - kAlley, lot.maxZ},
                  m_random->Range(m_minHeight, m_maxHeight * 0.5f));
}

void CityBuilder::BuildRamp(Transform& block, float x, float lowZ, float highZ, float width) {
    constexpr float kThickness = 0.5f;
    const float run = std::abs(highZ - lowZ);
    const float direction = highZ > lowZ ? 1.0f : -1.0f;
    const float slope = std::atan2(kTerraceHeight, run) * sky::Mathf::kRad2Deg;
    // The box lies along the slope, so its length is the hypotenuse: a rise of 3 m over 4 m would
    // need 5 m. With the plain run it would fall short at both ends.
    const float length = std::sqrt(run * run + kTerraceHeight * kTerraceHeight);
    GameObject& ramp = AddBox(block, "Ramp", {}, {width, kThickness, length}, {m_groundLayer, kConcrete});
    Transform& transform = ramp.GetTransform();
    // Negative pitch tilts the box's forward end up; a ramp rising toward −z is turned round first.
    transform.SetLocalRotation(sky::Quaternion::Euler(-slope, direction > 0 ? 0.0f : 180.0f, 0.0f));
    const Vector3 topMiddle{x, kCurbHeight + kTerraceHeight * 0.5f, (lowZ + highZ) * 0.5f};
    // The point above is the middle of the walking surface, while a box is placed by its centre.
    // Going half the thickness down along the tilted box's own up axis puts its top face exactly
    // on the line from the sidewalk to the terrace.
    transform.SetLocalPosition(topMiddle - transform.LocalRotation() * Vector3::Up() * (kThickness * 0.5f));
}

void CityBuilder::BuildStairs(Transform& block, float x, float lowZ, float highZ, float width) {
    // Rounded up, so that a step never rises more than 0.25 m: a height of 1.1 m would take 5
    // steps of 0.22 m rather than 4 of 0.275 m.
    const int steps = static_cast<int>(std::ceil(kTerraceHeight / kStepRise));
    // Keeps its sign, because the stairs may climb toward -z, as on the terrace. The positions
    // need the sign, while the box size below takes the absolute value.
    const float run = (highZ - lowZ) / static_cast<float>(steps);
    GameObject& stairs = GetWorld().CreateObject("Stairs", &block);
    for (int i = 1; i <= steps; ++i) {
        // Each step is a solid block from the sidewalk up to its own tread, so there are no gaps
        // underneath, and the last one reaches the full terrace height.
        const float top = kTerraceHeight * static_cast<float>(i) / static_cast<float>(steps);
        const float z = lowZ + run * (static_cast<float>(i) - 0.5f);
        AddBox(stairs.GetTransform(), "Step", {x, kCurbHeight + top * 0.5f, z}, {width, top, std::abs(run)},
               {m_groundLayer, kConcrete});
    }
}

void CityBuilder::BuildLampsAround(const Lot& edge) {
    constexpr float kInset = 0.5f;
    const float centreX = (edge.minX + edge.maxX) * 0.5f;
    const float centreZ = (edge.minZ + edge.maxZ) * 0.5f;
    // Two lamps for each side of the block. The yaw turns a lamp's local +z, along which its arm
    // points, away from the block and over the road.
    for (const float along : {-kLampSpacing, kLampSpacing}) {
        BuildLamp({edge.maxX - kInset, kCurbHeight, centreZ + along}, 90.0f);
        BuildLamp({edge.minX + kInset, kCurbHeight, centreZ + along}, 270.0f);
        BuildLamp({centreX + along, kCurbHeight, edge.maxZ - kInset}, 0.0f);
        BuildLamp({centreX + along, kCurbHeight, edge.minZ + kInset}, 180.0f);
    }
}

void CityBuilder::BuildLamp(const Vector3& base, float yawDegrees) {
    // A refused lamp is simply left out and not moved elsewhere. No random draw is involved, so
    // this changes nothing else in the city.
    if (!KeepsClear(base, kLampKeepClear))
        return;
    GameObject& lamp = GetWorld().CreateObject("Lamp", m_propsGroup);
    lamp.SetLayer(m_propsLayer);
    lamp.GetTransform().SetLocalPosition(base);
    lamp.GetTransform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    Transform& parent = lamp.GetTransform();
    // The pole is carved out of the navigation mesh, so paths lead round it rather than into it.
    const BoxStyle pole{m_propsLayer, kLampPole, true, true};
    const BoxStyle fitting{m_propsLayer, kLampPole, false, false};
    AddBox(parent, "Pole", {0.0f, kLampHeight * 0.5f, 0.0f}, {0.18f, kLampHeight, 0.18f}, pole);
    AddBox(parent, "Arm", {0.0f, kLampHeight - 0.05f, 0.6f}, {0.1f, 0.1f, 1.3f}, fitting);
    // The head hangs 1.2 m in front of the pole, and the pole stands 0.5 m inside the kerb, so the
    // light is 0.7 m over the road.
    AddBox(parent, "Head", {0.0f, kLampHeight - 0.15f, 1.2f}, {0.45f, 0.15f, 0.3f},
           {m_propsLayer, kLampHead, false, false});
}

void CityBuilder::BuildTreesAround(const Lot& edge) {
    // Between the lamps, and never before the middle of a side: the plaza passage's mouth faces one.
    constexpr std::array<float, 4> kAlong = {-18.0f, -6.0f, 6.0f, 18.0f};
    constexpr float kPlanted = 0.6f;  // share of the places that have a tree
    const float centreX = (edge.minX + edge.maxX) * 0.5f;
    const float centreZ = (edge.minZ + edge.maxZ) * 0.5f;
    for (const float along : kAlong) {
        for (const Vector3& base : {Vector3{edge.maxX - kTreeInset, kCurbHeight, centreZ + along},
                                    Vector3{edge.minX + kTreeInset, kCurbHeight, centreZ + along},
                                    Vector3{centreX + along, kCurbHeight, edge.maxZ - kTreeInset},
                                    Vector3{centreX + along, kCurbHeight, edge.minZ + kTreeInset}}) {
            // The chance is drawn first, so a place uses that draw even where KeepsClear then
            // refuses the tree. Of a block's 16 places about 9 or 10 pass the chance.
            if (m_details->Value() < kPlanted && KeepsClear(base, kTreeKeepClear))
                BuildTree(base);
        }
    }
}

void CityBuilder::BuildTree(const Vector3& base) {
    GameObject& tree = GetWorld().CreateObject("Tree", m_propsGroup);
    tree.SetLayer(m_propsLayer);
    tree.GetTransform().SetLocalPosition(base);
    Transform& parent = tree.GetTransform();
    const float trunk = m_details->Range(2.2f, 3.0f);
    const float crown = m_details->Range(2.6f, 3.6f);
    const Color leaves = kFoliageColors[static_cast<size_t>(
        m_details->RangeExclusive(0, static_cast<int>(kFoliageColors.size())))];
    // The trunk is solid like a lamp post (and like it kept out of the navigation mesh); the crown is only
    // drawn (the hero runs under it).
    AddCylinder(parent, "Trunk", {0.0f, trunk * 0.5f, 0.0f}, 0.28f, trunk, {m_propsLayer, kTrunk, true, true},
                Color::White());
    const BoxStyle crownStyle{m_propsLayer, kFoliage, false, false};
    // The crown reaches a little below the trunk's top so that no gap shows. A crown 3 m wide is
    // 2.55 m tall and centred 1.05 m above that top, so it begins 0.225 m under it.
    AddBox(parent, "Crown", {0.0f, trunk + crown * 0.35f, 0.0f}, {crown, crown * 0.85f, crown}, crownStyle, leaves)
        .GetComponent<sky::MeshRenderer>()
        ->SetMesh(sky::PrimitiveMesh::Sphere);
}

void CityBuilder::BuildParkedCars() {
    // Also guards the model draw below, which needs at least one model to choose from.
    if (m_parkedCarModels.empty() || m_parkedCars == 0)
        return;
    // Slots along every kerb, just inside the road, facing along the street; a seeded shuffle picks the cars.
    struct Slot {
        Vector3 position;
        float yaw;
    };
    std::vector<Slot> slots;
    const float lane = 1.3f;
    // Rounded down to whole slots, measured without the corners: (40 - 6) / 6.5 gives 5 on a 40 m
    // block with 3 m sidewalks.
    const int perSide = static_cast<int>((m_blockSize - 2.0f * m_sidewalkWidth) / kCarSlotSpacing);
    for (int row = 0; row < m_blocksPerSide; ++row) {
        for (int column = 0; column < m_blocksPerSide; ++column) {
            const Lot edge = BlockEdge(column, row);
            const float centreX = (edge.minX + edge.maxX) * 0.5f;
            const float centreZ = (edge.minZ + edge.maxZ) * 0.5f;
            for (int i = 0; i < perSide; ++i) {
                // Centres the row on the side: five slots lie at -13, -6.5, 0, 6.5 and 13 m.
                const float along =
                    (static_cast<float>(i) - static_cast<float>(perSide - 1) * 0.5f) * kCarSlotSpacing;
                // The yaws go round the block in one direction, so cars on the two kerbs of a
                // street face opposite ways.
                slots.push_back({{edge.maxX + lane, 0.0f, centreZ + along}, 0.0f});
                slots.push_back({{edge.minX - lane, 0.0f, centreZ + along}, 180.0f});
                slots.push_back({{centreX + along, 0.0f, edge.maxZ + lane}, 270.0f});
                slots.push_back({{centreX + along, 0.0f, edge.minZ - lane}, 90.0f});
            }
        }
    }
    int placed = 0;
    for (size_t i = 0; i < slots.size() && placed < m_parkedCars; ++i) {
        // Shuffles only as far as needed: each turn swaps a random slot from the remaining ones
        // into place i, so no slot is tried twice. The draw starts at i, not at 0, or slots
        // already used could come back.
        std::swap(slots[i], slots[static_cast<size_t>(m_random->RangeExclusive(
                                static_cast<int>(i), static_cast<int>(slots.size())))]);
        const Slot& slot = slots[i];
        // A slot too near a kept-clear point is used up without counting as a car, so the loop
        // goes on to another. When the slots run out, fewer cars than asked for are parked.
        if (!KeepsClear(slot.position, kCarKeepClear))
            continue;
        // Instantiate gets a world position and rotation, while the slots and the kept-clear test
        // are in the city's local space, so the conversion waits until the slot has passed.
        const Vector3 world = GetTransform().TransformPoint(slot.position);
        const sky::Quaternion rotation =
            GetTransform().Rotation() * sky::Quaternion::Euler(0.0f, slot.yaw, 0.0f);
        // The model is a finishing touch: which one stands in a slot moves no other car.
        const sky::PrefabRef& model = m_parkedCarModels[static_cast<size_t>(
            m_details->RangeExclusive(0, static_cast<int>(m_parkedCarModels.size())))];
        GameObject* car = model ? model->Instantiate(GetWorld(), world, rotation, m_propsGroup) : nullptr;
        // One failure ends the parking altogether; the cars placed before it stay.
        if (!car)
            return;  // a template's errors are logged by Instantiate
        car->SetName(sky::Concat("ParkedCar", placed));
        // Ties the car models to a child named "Body". A model without it, or without a renderer
        // on it, keeps its own colour and also skips a draw from the layout stream, which changes
        // the slots picked afterwards. The models should therefore agree on having it.
        if (auto* body = car->GetTransform().Find("Body")) {
            if (auto* renderer = body->GetGameObject().GetComponent<sky::MeshRenderer>())
                renderer->SetTint(kCarColors[static_cast<size_t>(
                    m_random->RangeExclusive(0, static_cast<int>(kCarColors.size())))]);
        }
        // Counted after a car really stands, so the names run on without gaps from ParkedCar0.
        ++placed;
    }
}

// Measures on the ground plane and ignores height, so a point high above still keeps its spot
// free. Comparing squares saves the root: 2 m off in both directions gives 8, which is under 9, so
// a 3 m radius refuses it. A distance equal to the radius passes, and with no points every place
// is clear.
bool CityBuilder::KeepsClear(const Vector3& localPoint, float radius) const {
    return std::none_of(m_clearPoints.begin(), m_clearPoints.end(), [&](const Vector3& point) {
        const float dx = point.x - localPoint.x;
        const float dz = point.z - localPoint.z;
        return dx * dx + dz * dz < radius * radius;
    });
}

}  // namespace skyline
