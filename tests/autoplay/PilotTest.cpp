// The pilot in fight scenes of their own (no objective chain: it hunts every marked enemy), driven frame by
// frame in the real engine, headless.
#include "autoplay/Pilot.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "combat/HealthManager.h"
#include "combat/MeleeWeaponHandler.h"
#include "enemies/ShooterGun.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"
#include "throwables/PICKTHROW_SCRIPT.h"

namespace skyline {
namespace {

/// Runs the pilot before every frame until `done` holds or the frames of `seconds` have passed (counted in
/// frames: a dialog or slow motion holds game time back).
template <typename Done>
bool Fly(sky::test::TestWorld& world, Pilot& pilot, double seconds, Done done) {
    const auto frames = static_cast<int>(seconds / sky::test::TestWorld::kFrameTime);
    for (int frame = 0; frame < frames; ++frame) {
        if (done())
            return true;
        pilot.Think();
        world.Step();
    }
    return done();
}

TEST(PilotVehicleTest, LiftsTheBusInFrontOfHimAndThrowsItIntoTheFightersAhead) {
    // The hero stands behind a parked bus; three chasing fighters come at him from 15 m beyond it.
    sky::test::TestWorld world;
    world.LoadScene("content/scenes/VehicleThrow.scene.json");
    Pilot pilot(world.GetWorld());
    sky::GameObject* bus = world->Find("Bus01");
    const auto& lift = *world->FindWithTag("Player")->GetComponent<PICKTHROW_SCRIPT>();
    ASSERT_NE(bus, nullptr);

    ASSERT_TRUE(Fly(world, pilot, 10.0, [&] { return lift.IsCarrying(); })) << "the bus was never lifted";
    EXPECT_FALSE(bus->ActiveInHierarchy()) << "the lifted bus leaves the street";
    EXPECT_EQ(pilot.LastClicked(), "OnPickClick");
    ASSERT_TRUE(Fly(world, pilot, 10.0, [&] { return pilot.VehicleThrows() == 1; })) << "the bus was never thrown";
    EXPECT_EQ(pilot.LastClicked(), "busthrow");

    // Where it lands it blows up among the fighters and hurts them.
    ASSERT_TRUE(Fly(world, pilot, 3.0, [&] { return world.Log().Contains("explosion: "); }));
    int hurt = 0;
    for (const char* name : {"Fighters/Gangster1", "Fighters/Gangster2", "Fighters/Gangster3"}) {
        const auto* health = world->Find(name)->GetComponentInChildren<HealthManager>();
        hurt += health && health->hp < health->HP ? 1 : 0;
    }
    EXPECT_GE(hurt, 2);
    EXPECT_FALSE(lift.IsCarrying());
}

TEST(PilotHammerTest, TheHammerHeroThrowsHisHammerAtAFighterCatchesItAndStrikesHimWithIt) {
    // The hammer hero's own scene with a chasing fighter 12 m ahead of him.
    std::ifstream file(sky::test::SourceDir() + "/content/scenes/HammerHero.scene.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    scene["objects"].push_back(
        {{"name", "Gangster"}, {"template", "content/templates/gangster.template.json"}, {"position", {0, 0, 12}},
         {"rotation", {0, 180, 0}}});
    sky::test::TestWorld world;
    world.LoadSceneJson(scene);
    Pilot pilot(world.GetWorld());
    const auto& hammer = *world->Find("HammerHero")->GetComponent<MeleeWeaponHandler>();
    const auto& fighter = *world->Find("Gangster")->GetComponentInChildren<HealthManager>();

    ASSERT_TRUE(Fly(world, pilot, 5.0, [&] { return hammer.HammerThrown; })) << "the hammer was never thrown";
    EXPECT_EQ(pilot.HammerThrows(), 1);
    EXPECT_TRUE(world.Log().Contains("hammer threw: "));
    ASSERT_TRUE(Fly(world, pilot, 15.0, [&] { return !hammer.HammerThrown; })) << "the hammer never came back";
    EXPECT_TRUE(world.Log().Contains("hammer reset: "));
    // The fighter has come up meanwhile: the hammer strikes him.
    EXPECT_TRUE(Fly(world, pilot, 10.0, [&] { return fighter.hp < fighter.HP; })) << "the hammer never hurt him";
}

/// The enemy fixture cut down to one street fighter on the roof of a building 8 m tall, with the hero below it
/// in the 2 m alley between that building and the next: too narrow for his body to hang on either wall.
nlohmann::json FighterOnARoofAboveAnAlley() {
    std::ifstream file(sky::test::SourceDir() + "/content/scenes/EnemyFixture.scene.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] == "Hero")
            object["position"] = {1, 0, 0};
        if (object["name"] != "Enemies")
            continue;
        nlohmann::json kept = nlohmann::json::array();
        for (nlohmann::json& enemy : object["children"]) {
            if (enemy["name"] == "StreetFighter1") {
                enemy["position"] = {7, 8, 0};
                kept.push_back(enemy);
            }
        }
        object["children"] = kept;
    }
    const auto building = [](const char* name, float x, float width) {
        return nlohmann::json{{"name", name},
                              {"layer", "Buildings"},
                              {"position", {x, 4, 0}},
                              {"components", {{{"type", "BoxCollider"}, {"size", {width, 8, 10}},
                                               {"navigationStatic", true}}}}};
    };
    scene["objects"].push_back(building("Roofed", 7, 10));   // x 2..12
    scene["objects"].push_back(building("Neighbour", -3, 6));  // x -6..0
    return scene;
}

TEST(PilotClimbTest, FromAnAlleyTooNarrowToGrabHeGoesRoundToAFaceOnTheStreetAndClimbsToTheRoof) {
    sky::test::TestWorld world;
    world.LoadSceneJson(FighterOnARoofAboveAnAlley());
    Pilot pilot(world.GetWorld());
    const sky::GameObject& hero = *world->FindWithTag("Player");
    const sky::Ref<sky::GameObject> fighter = world->Find("Enemies/StreetFighter1");
    ASSERT_TRUE(fighter);

    ASSERT_TRUE(Fly(world, pilot, 30.0, [&] { return hero.GetTransform().Position().y > 7.5f; }))
        << "he never reached the roof; he stands at x " << hero.GetTransform().Position().x << ", z "
        << hero.GetTransform().Position().z;
    EXPECT_TRUE(Fly(world, pilot, 30.0, [&] { return !fighter || !fighter->ActiveInHierarchy(); }))
        << "the fighter on the roof was never put down";
    EXPECT_GT(hero.GetTransform().Position().y, 7.5f) << "he fought him on the roof, not from the street";
}

/// The enemy fixture cut down to a shooter 12 m ahead of the hero in the open, one street fighter 30 m off to
/// his left, and a wall 4 m long a few metres to his right.
nlohmann::json ShooterInTheOpen() {
    std::ifstream file(sky::test::SourceDir() + "/content/scenes/EnemyFixture.scene.json");
    nlohmann::json scene = nlohmann::json::parse(file);
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] != "Enemies")
            continue;
        nlohmann::json kept = nlohmann::json::array();
        for (nlohmann::json& enemy : object["children"]) {
            if (enemy["name"] == "Shooter1") {
                enemy["position"] = {0, 0, 12};
            } else if (enemy["name"] == "StreetFighter1") {
                enemy["position"] = {-30, 0, 12};
            } else {
                continue;
            }
            kept.push_back(enemy);
        }
        object["children"] = kept;
    }
    scene["objects"].push_back({{"name", "Wall"},
                                {"layer", "Buildings"},
                                {"position", {3, 1.5, 3}},
                                {"components", {{{"type", "BoxCollider"}, {"size", {4, 3, 0.5}}}}}});
    return scene;
}

/// Whether the shooter's gun has a clear shot at the hero's chest, the test the gun itself makes.
bool InShootersSight(sky::World& world, const ShooterGun& gun) {
    const sky::Vector3 muzzle = gun.GetTransform().Position();
    const sky::GameObject* hero = world.FindWithTag("Player");
    const sky::Vector3 shot = hero->GetTransform().Position() + sky::Vector3{0, 1.3f, 0} - muzzle;
    sky::RaycastHit hit;
    return world.System<sky::PhysicsWorld>().Raycast(muzzle, shot.Normalized(), hit, shot.Magnitude() + 1.0f,
                                                     sky::LayerMask::DefaultRaycastLayers(),
                                                     sky::QueryTriggers::Ignore) &&
           &hit.collider->GetGameObject() == hero;
}

TEST(PilotCoverTest, LowOnHealthHeHidesFromTheShooterBehindTheWallWhileHealthyHeGoesForIt) {
    struct Case {
        int health;
        bool hides;
    } cases[] = {{100, true}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        sky::test::TestWorld world;
        world.LoadSceneJson(ShooterInTheOpen());
        world.Step(2);
        auto& health = *world->FindWithTag("Player")->GetComponent<HealthManager>();
        health.hp = c.health;
        const sky::Ref<ShooterGun> gun = world->FindObjectOfType<ShooterGun>();
        Pilot pilot(world.GetWorld());
        // The first seconds: he sees both enemies, the shooter sees him, and he makes up his mind.
        Fly(world, pilot, 3.0, [] { return false; });
        int framesInSight = 0;
        Fly(world, pilot, 3.0, [&] {
            framesInSight += gun && InShootersSight(world.GetWorld(), *gun) ? 1 : 0;
            return false;
        });
        if (c.hides) {
            EXPECT_EQ(framesInSight, 0);
            EXPECT_TRUE(gun) << "the shooter is left alone";
            EXPECT_GT(health.hp, 0);
        } else {
            EXPECT_FALSE(gun) << "a healthy hero goes for the nearest enemy, the shooter, and fists it down";
        }
    }
}

}  // namespace
}  // namespace skyline
