/*
 * Fills a World with a repeatable scene for rendering tests. Build lays out the sun, ground, a
 * square grid of buildings, rows of characters and spark effects, then places the camera through
 * AddMainCamera. Its random draws come from one seeded generator in a fixed order, so an extra
 * draw changes the buildings after it. AddMannequin can also be used by itself; it chains AddBone
 * calls, each returned Transform serving as the parent of the next joint.
 */
#include "support/CityFixture.h"

#include <cmath>
#include <memory>

#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace sky::test {

namespace {

// A building's footprint is the difference of these two: 14 - 6 = 8 metres a side.
constexpr float kBlock = 14.0f;  ///< metres between building centres
constexpr float kStreet = 6.0f;  ///< metres of street around each building

/// A bone under `parent` at a local offset.
Transform& AddBone(World& world, Transform& parent, const char* name, const Vector3& offset) {
    GameObject& bone = world.CreateObject(name, &parent);
    bone.GetTransform().SetLocalPosition(offset);
    return bone.GetTransform();
}

}  // namespace

void CityFixture::Build(World& world, const Counts& counts, uint64_t seed) {
    Random random(seed);
    GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>();

    // Rounding up gives the smallest square grid that holds all the boxes: 2000 has a root of
    // about 44.7, so side is 45 and extent 630 metres. With no boxes side is 0, but the loop that
    // divides by it never runs.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(counts.boxes))));
    const float extent = static_cast<float>(side) * kBlock;
    GameObject& ground = world.CreateObject("Ground");
    // The added 4 keeps a margin around the city and leaves some ground even when there are no
    // boxes; 2000 boxes give a scale of 67.
    ground.GetTransform().SetLocalScale({extent / 10.0f + 4.0f, 1.0f, extent / 10.0f + 4.0f});
    auto& groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer.SetMesh(PrimitiveMesh::Plane);
    groundRenderer.SetTint({0.42f, 0.43f, 0.45f, 1.0f});

    // One shared material for every building; the tint varies per building and keeps one batch.
    auto concrete = std::make_shared<Material>("concrete");
    concrete->SetColor({0.86f, 0.84f, 0.80f, 1.0f});
    for (int i = 0; i < counts.boxes; ++i) {
        // The remainder picks the column and the integer quotient the row, both shifted by half
        // the grid to surround the origin. With side 45, columns 22 and 23 stand at x = -7 and 7,
        // which leaves the 6 metre street between them along x = 0.
        const float x = (static_cast<float>(i % side) - side * 0.5f) * kBlock;
        const float z = (static_cast<float>(i / side) - side * 0.5f) * kBlock;
        const float height = random.Range(4.0f, 28.0f);
        GameObject& building = world.CreateObject("Building");
        // Lifting the centre by half the height rests the box on y = 0: a 20 metre building sits
        // at y = 10.
        building.GetTransform().SetLocalPosition({x, height * 0.5f, z});
        building.GetTransform().SetLocalScale({kBlock - kStreet, height, kBlock - kStreet});
        auto& renderer = building.AddComponent<MeshRenderer>();
        renderer.SetMaterial(concrete);
        const float shade = random.Range(0.7f, 1.0f);
        // Green and blue are at most equal to red, so the shades stay neutral to warm. Values
        // inside braces are evaluated left to right, which keeps the order of the two draws fixed.
        renderer.SetTint({shade, shade * random.Range(0.9f, 1.0f), shade * random.Range(0.85f, 1.0f), 1.0f});
    }

    auto skin = std::make_shared<Material>("skin");
    skin->SetColor({0.93f, 0.76f, 0.62f, 1.0f});
    std::vector<std::shared_ptr<Material>> outfits;
    for (const Color& color :
         {Color{0.8f, 0.1f, 0.1f, 1.0f}, Color{0.1f, 0.3f, 0.8f, 1.0f}, Color{0.2f, 0.2f, 0.2f, 1.0f}}) {
        outfits.push_back(std::make_shared<Material>("outfit"));
        outfits.back()->SetColor(color);
    }
    // Rows of four, at x = -1.05, -0.35, 0.35 and 1.05, each row 1.6 metres behind the last; 20
    // characters fill five rows from z = 4 to 10.4.
    for (int i = 0; i < counts.mannequins; ++i) {
        // Along the street at x = 0, in a few shared outfits.
        const Vector3 at{(static_cast<float>(i % 4) - 1.5f) * 0.7f, 0.0f,
                         4.0f + static_cast<float>(i / 4) * 1.6f};
        AddMannequin(world, at, outfits[static_cast<size_t>(i) % outfits.size()], skin);
    }

    // Effects start at z = 14 and cycle through x = -1, 0 and 1, two metres apart; the default
    // four end at z = 20, beyond the default five rows of characters.
    for (int i = 0; i < counts.particleSystems; ++i) {
        GameObject& effect = world.CreateObject("Sparks");
        effect.GetTransform().SetLocalPosition(
            {static_cast<float>(i % 3) - 1.0f, 0.5f, 14.0f + static_cast<float>(i) * 2.0f});
        effect.GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
        auto& particles = effect.AddComponent<ParticleSystem>();
        particles.m_rateOverTime = 50.0f;
        particles.m_startSpeed = 4.0f;
        particles.m_gravityModifier = 0.5f;
        particles.m_startColor = {1.0f, 0.8f, 0.3f, 1.0f};
        particles.m_endColor = {1.0f, 0.2f, 0.1f, 0.0f};
    }

    // Down the street at x = 0, between two rows of buildings.
    AddMainCamera(world, {0.0f, 14.0f, -12.0f}, {0.0f, 0.0f, 16.0f});
}

GameObject& CityFixture::AddMainCamera(World& world, const Vector3& position, const Vector3& target) {
    GameObject& object = world.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    // The position is set before LookAt because the direction to the target depends on it.
    object.GetTransform().SetPosition(position);
    object.GetTransform().LookAt(target);
    object.AddComponent<Camera>();
    return object;
}

// `position` is the point on the ground between the feet. Offsets add up along the chain: the head
// joint ends at 1 + 0.12 + 0.2 + 0.25 + 0.1 = 1.67 metres and the feet at 1 - 0.05 - 0.43 - 0.42 =
// 0.1.
GameObject& CityFixture::AddMannequin(World& world, const Vector3& position, std::shared_ptr<Material> outfit,
                                      std::shared_ptr<Material> skin) {
    GameObject& character = world.CreateObject("Character");
    character.GetTransform().SetPosition(position);
    Transform& hips = AddBone(world, character.GetTransform(), "Hips", {0.0f, 1.0f, 0.0f});
    Transform& spine = AddBone(world, hips, "Spine", {0.0f, 0.12f, 0.0f});
    Transform& chest = AddBone(world, spine, "Chest", {0.0f, 0.2f, 0.0f});
    Transform& neck = AddBone(world, chest, "Neck", {0.0f, 0.25f, 0.0f});
    AddBone(world, neck, "Head", {0.0f, 0.1f, 0.0f});
    // One pass per side; multiplying the x offsets by -1 or 1 mirrors the limbs, with left on
    // negative x.
    for (const float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        Transform& upperArm =
            AddBone(world, chest, left ? "LeftUpperArm" : "RightUpperArm", {0.2f * side, 0.2f, 0.0f});
        Transform& lowerArm =
            AddBone(world, upperArm, left ? "LeftLowerArm" : "RightLowerArm", {0.03f * side, -0.28f, 0.0f});
        AddBone(world, lowerArm, left ? "LeftHand" : "RightHand", {0.0f, -0.25f, 0.03f});
        Transform& upperLeg =
            AddBone(world, hips, left ? "LeftUpperLeg" : "RightUpperLeg", {0.1f * side, -0.05f, 0.0f});
        Transform& lowerLeg =
            AddBone(world, upperLeg, left ? "LeftLowerLeg" : "RightLowerLeg", {0.0f, -0.43f, 0.02f});
        AddBone(world, lowerLeg, left ? "LeftFoot" : "RightFoot", {0.0f, -0.42f, -0.02f});
    }
    auto& renderer = character.AddComponent<MannequinRenderer>();
    // Order matters: the second slot takes the skin and the other three share the outfit. Both
    // pointers arrive by value, so moving the skin here leaves the caller's copy usable for the
    // next character.
    renderer.Materials() = {outfit, std::move(skin), outfit, outfit};
    return character;
}

}  // namespace sky::test
