/*
 * Checks a jointed body of twelve limbs that follows its bones while a driver behaviour is enabled
 * and falls under physics once that driver is disabled. Each test makes a scene, puts a figure in
 * it, steps the physics, switches the driver and steps again before it looks, since both the
 * building of the limbs and the change of state are looked for only after a step. Results are read
 * from three sides: the ragdoll's own state, the bone transforms it moves, and the counts of
 * bodies and constraints in Bullet's world.
 */
#include "platform/physics/Ragdoll.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/animation/Skeleton.h"
#include "platform/core/Mathf.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/GameObject.h"

namespace sky::test {
namespace {

using Limb = Ragdoll::Limb;

// A settings file with a ragdoll layer (15) that ignores the player's (11), and a chosen gravity.
nlohmann::json Settings(float gravity = -9.81f) {
    // A brace list made up only of pairs that begin with a string turns into a JSON object, so the
    // explicit array calls keep the layer pair a list within a list.
    return {{"layers", {{"11", "Player"}, {"15", "Ragdoll"}}},
            {"ignoredLayerPairs", nlohmann::json::array({nlohmann::json::array({"Ragdoll", "Player"})})},
            {"physics", {{"gravity", {0, gravity, 0}}}}};
}

/// A mannequin standing with its feet at `feet`, bones from the skeleton file, with a ragdoll and a driver.
struct Mannequin {
    // The references point to things made in the scene's world, so they are dead once the world
    // destroys the root. The root is declared first because members are initialised in declaration
    // order and the other two are added to it.
    GameObject& root;
    Behaviour& driver;
    Ragdoll& ragdoll;

    Mannequin(PhysicsScene& scene, const Vector3& feet)
        : root(scene.GetWorld().CreateObject("Mannequin")),
          driver(root.AddComponent<Behaviour>()),
          ragdoll(root.AddComponent<Ragdoll>()) {
        // This is the number that Settings names "Ragdoll"; the limbs are expected to carry it
        // too, so it is set before the first step builds them.
        root.SetLayer(15);
        root.GetTransform().SetPosition(feet);
        ReadContext ctx("ragdoll test", &scene.GetWorld().Settings());
        auto skeleton = Skeleton::Load(Skeleton::kHumanoidPath, ctx);
        EXPECT_TRUE(skeleton) << (ctx.Errors().empty() ? "" : ctx.Errors().front());
        skeleton->BuildObjects(scene.GetWorld(), root.GetTransform());
        // The driver is a bare Behaviour that animates nothing: its enabled flag alone tells the
        // ragdoll whether to follow the bones or fall.
        ragdoll.SetDriver(&driver);
    }
    // LimbBody gives null while the ragdoll is not built, so call this only after a step has built
    // it.
    Rigidbody& Body(Limb limb) const { return *ragdoll.LimbBody(limb); }
    Transform& Bone(const char* name) const { return *root.GetTransform().Find(BonePath(name)); }
    static std::string BonePath(const char* name);
};

// The bone objects hang as in the skeleton file: a path of names from the root.
std::string Mannequin::BonePath(const char* name) {
    static const std::pair<const char*, const char*> kPaths[] = {
        {"Hips", "Hips"},
        {"LeftUpperLeg", "Hips/LeftUpperLeg"},
        {"LeftLowerLeg", "Hips/LeftUpperLeg/LeftLowerLeg"},
        {"LeftUpperArm", "Hips/Spine/Chest/LeftShoulder/LeftUpperArm"},
        {"LeftLowerArm", "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm"},
        {"Head", "Hips/Spine/Chest/Neck/Head"},
    };
    for (const auto& [bone, path] : kPaths) {
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        if (std::string_view(bone) == name)
            return path;
    }
    // A name not in the table is taken as a path from the root as it stands.
    return name;
}

// How far the child limb is bent about the hinge's axis, degrees (positive: the way the joint bends).
float Flexion(const Transform& upper, const Transform& lower, const Vector3& restDirection,
              const Vector3& bendDirection) {
    // Turns the lower limb's rest direction into the world and back into the upper limb's frame,
    // so the motion of the whole figure cancels out. With equal rotations d is the rest direction
    // and the angle is atan2(0, 1) = 0; folded square towards the bend it is atan2(1, 0) = 90
    // degrees.
    const Vector3 d = upper.Rotation().Inverse() * (lower.Rotation() * restDirection);
    return std::atan2(Vector3::Dot(d, bendDirection), Vector3::Dot(d, restDirection)) * Mathf::kRad2Deg;
}

size_t CollidersInWorld(PhysicsScene& scene) {
    size_t count = 0;
    scene.Physics().ForEachCollider([&count](const Collider&) { ++count; });
    return count;
}

TEST(RagdollTest, OutOfTheWorldWhileDrivenLimpWhenTheDriverIsOffAndComesToRestOnTheFloor) {
    PhysicsScene scene(Settings());
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Mannequin m(scene, {0, 0.02f, 0});
    scene.StepPhysics(1);
    // An assertion, since Body() below would dereference null if nothing had been built.
    ASSERT_TRUE(m.ragdoll.IsBuilt());
    for (size_t i = 0; i < Ragdoll::kLimbCount; ++i) {
        Rigidbody* body = m.ragdoll.LimbBody(static_cast<Limb>(i));
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_EQ(body->Body(), nullptr) << "limb " << i << " costs the physics world nothing while animated";
        EXPECT_EQ(body->GetGameObject().Layer(), 15);
    }
    EXPECT_EQ(CollidersInWorld(scene), 1u) << "the floor alone";
    // The floor is missing from this count because a collider without a body is not one of
    // Bullet's collision objects; it shows only in the collider count above.
    EXPECT_EQ(scene.Physics().BulletWorld().getNumCollisionObjects(), 0) << "no body";
    float total = 0;
    for (size_t i = 0; i < Ragdoll::kLimbCount; ++i)
        total += m.ragdoll.LimbBody(static_cast<Limb>(i))->Mass();
    EXPECT_NEAR(total, 70.0f, 0.5f);

    // Animated: the body holds still however long it stands.
    scene.StepPhysics(50);
    // Feet at 0.02 plus the hips' rest height of 0.95.
    EXPECT_NEAR(m.Bone("Hips").Position().y, 0.97f, 1e-3f);

    m.driver.SetEnabled(false);
    scene.StepPhysics(1);
    EXPECT_TRUE(m.ragdoll.IsLimp());
    EXPECT_FALSE(m.Body(Limb::Pelvis).IsKinematic());
    EXPECT_EQ(CollidersInWorld(scene), 13u) << "the floor and twelve limbs";
    EXPECT_EQ(scene.Physics().BulletWorld().getNumCollisionObjects(), 12) << "twelve bodies";
    // Twelve limbs joined into one tree need 12 - 1 = 11 joints.
    EXPECT_EQ(scene.Physics().BulletWorld().getNumConstraints(), 11);
    scene.StepPhysics(25);
    EXPECT_LT(m.Bone("Hips").Position().y, 0.9f) << "it falls";
    EXPECT_GT(m.ragdoll.PelvisVelocity().Magnitude(), 0.3f);

    scene.StepPhysics(300);
    EXPECT_LT(m.ragdoll.PelvisVelocity().Magnitude(), 0.05f) << "it comes to rest";
    EXPECT_LT(m.Bone("Hips").Position().y, 0.35f) << "lying on the floor";
    EXPECT_GT(m.Bone("Hips").Position().y, 0.0f) << "not through it";
    // The floor's top is at y = 0, so this allows a limb's centre to sink a little but not to drop
    // through.
    for (size_t i = 0; i < Ragdoll::kLimbCount; ++i)
        EXPECT_GT(m.ragdoll.LimbBody(static_cast<Limb>(i))->Position().y, -0.05f) << "limb " << i;
    // The joints held: the head is still a neck's length above the chest, the shin hangs from the knee.
    EXPECT_NEAR(Vector3::Distance(m.Bone("Head").Position(), m.Body(Limb::Chest).Position()), 0.32f, 0.03f);
    // 0.42 is the length of the shin bone's rest offset from the thigh, so a joint pulled apart
    // would show here.
    EXPECT_NEAR(Vector3::Distance(m.Bone("LeftLowerLeg").Position(), m.Bone("LeftUpperLeg").Position()), 0.42f,
                0.03f);
}

TEST(RagdollTest, BackToAnimatedTheBonesTakeBackTheirRestOffsets) {
    PhysicsScene scene(Settings());
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Mannequin m(scene, {0, 0.02f, 0});
    scene.StepPhysics(1);
    m.driver.SetEnabled(false);
    scene.StepPhysics(150);
    // The root is moved while the limbs lie elsewhere; the bones must go back under the root, not
    // stay where the body fell.
    m.root.GetTransform().SetPosition({3, 0.02f, 1});
    m.driver.SetEnabled(true);
    scene.StepPhysics(1);
    EXPECT_FALSE(m.ragdoll.IsLimp());
    EXPECT_TRUE(m.Body(Limb::Pelvis).IsKinematic());
    EXPECT_EQ(m.Body(Limb::Pelvis).Body(), nullptr);
    EXPECT_EQ(scene.Physics().BulletWorld().getNumConstraints(), 0);
    // Compared exactly: the rest offsets have to be put back as they were, not worked out again
    // from the fallen pose.
    EXPECT_EQ(m.Bone("Hips").LocalPosition(), Vector3(0, 0.95f, 0));
    EXPECT_EQ(m.Bone("LeftLowerLeg").LocalPosition(), Vector3(0, -0.42f, 0));
    const Vector3 hips = m.Bone("Hips").Position();
    EXPECT_NEAR(hips.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hips.z, 1.0f, 1e-4f);
    // And it can fall again.
    m.driver.SetEnabled(false);
    scene.StepPhysics(40);
    EXPECT_LT(m.Bone("Hips").Position().y, 0.8f);
}

TEST(RagdollTest, AFallingBodyCarriesTheMotionItHadWhileAnimated) {
    // Without gravity, any speed found after the switch can only come from the animated motion.
    PhysicsScene scene(Settings(0.0f));
    Mannequin m(scene, {0, 0, 0});
    // Walked along x at 3 m/s by whatever animates it, one step at a time.
    for (int i = 1; i <= 10; ++i) {
        // Each step moves the root by 3 times the step length, which divided by the step length is
        // 3 m/s.
        m.root.GetTransform().SetPosition({3.0f * Time::kFixedDeltaTime * static_cast<float>(i), 0, 0});
        scene.StepPhysics(1);
    }
    m.driver.SetEnabled(false);
    scene.StepPhysics(1);
    EXPECT_NEAR(m.ragdoll.PelvisVelocity().x, 3.0f, 0.3f);
    EXPECT_NEAR(m.ragdoll.PelvisVelocity().z, 0.0f, 0.3f);

    // A teleport is no motion to carry beyond a running pace.
    m.driver.SetEnabled(true);
    scene.StepPhysics(2);
    m.root.GetTransform().SetPosition({500, 0, 0});
    scene.StepPhysics(1);
    m.driver.SetEnabled(false);
    scene.StepPhysics(1);
    // 500 m in a single step would be a huge speed if carried over whole, so the inherited
    // velocity must be capped.
    EXPECT_LE(m.ragdoll.PelvisVelocity().Magnitude(), 8.5f);
}

TEST(RagdollTest, TumblesDownStairsAndComesToRestAtTheBottom) {
    PhysicsScene scene(Settings());
    scene.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Eight steps of 0.25 m rising towards −z, each 0.4 m deep; the top one ends at z = 0.
    for (int i = 0; i < 8; ++i) {
        const float height = 0.25f * static_cast<float>(8 - i);
        // The centre lies at half the height, so each box stands on the floor: 2.0 m tall for i =
        // 0, down to 0.25 m for i = 7.
        scene.Box("Step" + std::to_string(i), {0, height * 0.5f, -3.2f + 0.4f * static_cast<float>(8 - i)},
                  {3, height, 0.4f});
    }
    Mannequin m(scene, {0, 2.02f, -0.2f});
    scene.StepPhysics(1);
    m.driver.SetEnabled(false);
    scene.StepPhysics(1);
    // The push comes after the step that makes the body limp, because the limbs have no Bullet
    // bodies while driven.
    m.ragdoll.AddVelocity({0, 0, 2.5f});
    scene.StepPhysics(500);
    const Vector3 hips = m.Bone("Hips").Position();
    EXPECT_LT(hips.y, 0.6f) << "it went down the stairs";
    EXPECT_GT(hips.z, 0.5f);
    EXPECT_LT(m.ragdoll.PelvisVelocity().Magnitude(), 0.05f);
}

TEST(RagdollTest, KneesAndElbowsBendOneWayOnly) {
    // Gravity is off so that only the spins given below bend the joints.
    PhysicsScene scene(Settings(0.0f));
    Mannequin m(scene, {0, 0, 0});
    scene.StepPhysics(1);
    m.driver.SetEnabled(false);
    scene.StepPhysics(1);

    struct Case {
        Limb limb;
        const char* upper;
        const char* lower;
        Vector3 rest, bend;  ///< directions of the lower limb at rest and bent, in the upper limb's frame
        Vector3 spin;        ///< angular velocity (rad/s, world) that bends the joint
    };
    // The spin crossed with the rest direction gives the way the limb's end moves. For the knee
    // (12, 0, 0) x (0, -1, 0) = (0, 0, -12), along its bend direction; for the elbow (0, 12, 0) x
    // (-1, 0, 0) = (0, 0, 12), likewise.
    const Case cases[] = {
        {Limb::LeftLowerLeg, "LeftUpperLeg", "LeftLowerLeg", {0, -1, 0}, {0, 0, -1}, {12, 0, 0}},
        {Limb::LeftLowerArm, "LeftUpperArm", "LeftLowerArm", {-1, 0, 0}, {0, 0, 1}, {0, 12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        // Pushed against the way it bends, it stops near straight.
        m.Body(c.limb).SetAngularVelocity(c.spin * -1.0f);
        scene.StepPhysics(20);
        // The angle is relative to the upper limb, so it does not matter that the spin also drags
        // the rest of the body along. The 15 degrees leave room for the joint to give a little at
        // its stop.
        EXPECT_GT(Flexion(m.Bone(c.upper), m.Bone(c.lower), c.rest, c.bend), -15.0f);
        // Pushed the way it bends, it folds far.
        m.Body(c.limb).SetAngularVelocity(c.spin);
        scene.StepPhysics(20);
        EXPECT_GT(Flexion(m.Bone(c.upper), m.Bone(c.lower), c.rest, c.bend), 60.0f);
    }
}

TEST(RagdollTest, RagdollLimbsPassThroughThePlayerLayer) {
    PhysicsScene scene(Settings());
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // The hero has mass and could be pushed, so a touch from the limbs would show as a shift in
    // its position.
    GameObject& hero = scene.Box("Hero", {0, 0.5f, 0.6f}, {0.6f, 1, 0.6f}, 70.0f, 11);
    Mannequin m(scene, {0, 0.02f, 0});
    scene.StepPhysics(1);
    m.driver.SetEnabled(false);
    scene.StepPhysics(1);
    m.ragdoll.AddVelocity({0, 0, 2});
    scene.StepPhysics(150);
    EXPECT_NEAR(hero.GetTransform().Position().z, 0.6f, 0.01f) << "the falling body does not push the hero";
    EXPECT_NEAR(hero.GetTransform().Position().x, 0.0f, 0.01f);
    // The hero's box is centred on z = 0.6, so a head beyond that has passed its middle.
    EXPECT_GT(m.Body(Limb::Head).Position().z, 0.6f) << "it fell through where the hero stands";
}

TEST(RagdollTest, MissingBonesAreReportedAndNothingIsBuilt) {
    PhysicsScene scene(Settings());
    GameObject& root = scene.GetWorld().CreateObject("Statue");
    auto& ragdoll = root.AddComponent<Ragdoll>();
    // Only the first bone exists. The pelvis could be made from it, yet LimbBody must still give
    // null: one missing bone stops the whole build.
    scene.GetWorld().CreateObject("Hips", &root.GetTransform());
    scene.StepPhysics(1);
    EXPECT_FALSE(ragdoll.IsBuilt());
    EXPECT_EQ(ragdoll.LimbBody(Limb::Pelvis), nullptr);
    EXPECT_TRUE(scene.Test().Log().Contains("ragdoll of 'Statue' has no bone 'Spine'"));
}

TEST(RagdollTest, RemovingTheBodyWhileLimpLeavesNoJointBehind) {
    PhysicsScene scene(Settings());
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Mannequin m(scene, {0, 0.02f, 0});
    scene.StepPhysics(1);
    m.driver.SetEnabled(false);
    scene.StepPhysics(10);
    // Destroyed with all joints live. A Bullet constraint refers to its two bodies, so one left in
    // the world would reach into freed bodies on the later steps. The mannequin's references must
    // not be used from here on.
    scene.GetWorld().Destroy(m.root);
    scene.StepPhysics(1);
    EXPECT_EQ(scene.Physics().BulletWorld().getNumConstraints(), 0);
    scene.StepPhysics(5);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(RagdollTest, SwitchedOffAndOnAgainTheBodyIsJointedAsBefore) {
    PhysicsScene scene(Settings());
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Mannequin m(scene, {0, 0.02f, 0});
    scene.StepPhysics(2);
    m.driver.SetEnabled(false);
    scene.StepPhysics(2);
    EXPECT_EQ(scene.Physics().BulletWorld().getNumConstraints(), 11);
    // The driver stays off throughout, so the body has to come back limp, with its joints, and not
    // animated.
    m.root.SetActive(false);
    scene.StepPhysics(2);
    EXPECT_EQ(scene.Physics().BulletWorld().getNumConstraints(), 0);
    m.root.SetActive(true);
    scene.StepPhysics(2);
    EXPECT_EQ(scene.Physics().BulletWorld().getNumConstraints(), 11);
    scene.StepPhysics(200);
    // Joints made anew from a half-fallen pose must still hold the head at its rest distance from
    // the chest.
    EXPECT_NEAR(Vector3::Distance(m.Bone("Head").Position(), m.Body(Limb::Chest).Position()), 0.32f, 0.03f);
    EXPECT_LT(m.Bone("Hips").Position().y, 0.35f);
}

}  // namespace
}  // namespace sky::test
