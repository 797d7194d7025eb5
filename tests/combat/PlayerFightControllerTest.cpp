// The hero's punches, kicks and web in the real hero (content template, clips and controller), with real
// physics contacts and scripted on-screen buttons.

#include "combat/PlayerFightController.h"

#include <set>

#include <gtest/gtest.h>

#include "combat/EnemyReactionController.h"
#include "combat/FightScene.h"
#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "combat/TrainingDummy.h"
#include "combat/WebHitBox.h"
#include "player/ThirdPersonCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::EnemyReactionController;
using skyline::HealthManager;
using skyline::HitBox;
using skyline::HitColliders;
using skyline::Hits;
using skyline::PlayerFightController;
using skyline::TrainingDummy;

// Loads a fight scene and keeps direct pointers to the hero's parts. Tests call Load themselves
// instead of using SetUp, because some add dummies, walls or an enemy fist to the scene first;
// until then the pointers are null.
class PlayerFightControllerTest : public ::testing::Test {
protected:
    void Load(FightScene scene = FightScene()) {
        world.LoadSceneJson(scene.Document());
        // The world runs two frames before the hero's parts are looked up and a test acts on them.
        world.Step(2);
        hero = world->Find("Hero");
        fight = hero->GetComponent<PlayerFightController>();
        animator = hero->GetComponent<Animator>();
        ASSERT_NE(fight, nullptr);
        // The order is right hand, left hand, right foot, left foot. The null check here lets
        // ArmedLimbs dereference them freely.
        limbs = {fight->RightHand.Get(), fight->LeftHand.Get(), fight->RightFoot.Get(), fight->LeftFoot.Get()};
        for (CapsuleCollider* limb : limbs)
            ASSERT_NE(limb, nullptr);
    }
    // A limb counts as armed while its collider is enabled; an attack should arm one and leave the
    // other three off.
    int ArmedLimbs() const {
        int armed = 0;
        for (const CapsuleCollider* limb : limbs)
            armed += limb->IsEnabled();
        return armed;
    }
    /// Holds `button` until `attacks` attacks have started; returns the codes chosen.
    std::vector<int> ChainAttacks(const char* button, int attacks) {
        // An attack is counted where IsAttacking turns from false to true, so there must be an
        // idle frame between two attacks, and the hero must be idle on entry or the running attack
        // is counted as the first. The budget is 80 frames per attack, 1920 for 24; when it runs
        // out the list is shorter, so callers check its size.
        std::vector<int> codes;
        input.HoldOnScreenButton(button);
        bool wasAttacking = false;
        for (int frame = 0; frame < attacks * 80 && static_cast<int>(codes.size()) < attacks; ++frame) {
            world.Step();
            if (fight->IsAttacking() && !wasAttacking)
                codes.push_back(fight->Attack);
            wasAttacking = fight->IsAttacking();
        }
        // The extra frame lets the release take effect. The last attack counted may still be
        // running on return.
        input.ReleaseOnScreenButton(button);
        world.Step();
        return codes;
    }
    // Layer 1 of the animator plays the punches and kicks; the web throw is on layer 3 and is read
    // separately.
    float AttackTime() const { return animator->GetCurrentAnimatorStateInfo(1).normalizedTime; }

    TestWorld world;
    // Must stay declared after world: members are initialised in declaration order, and this one
    // takes the input system from it.
    InputDriver input{world->System<InputSystem>()};
    GameObject* hero = nullptr;
    PlayerFightController* fight = nullptr;
    Animator* animator = nullptr;
    std::array<CapsuleCollider*, 4> limbs{};
};

TEST_F(PlayerFightControllerTest, PunchesComeFromTheFirstRecordsAndKicksFromTheLastThree) {
    Load();
    ASSERT_EQ(fight->HitTypes.size(), 7u);
    struct Case {
        const char* button;
        std::set<int> codes;
    };
    // With seven records, indexes 0 to 3 are punches and 4 to 6 are kicks; the Jump button draws
    // from the punches too.
    for (const Case& c : {Case{"Punch", {0, 1, 2, 3}}, Case{"Kick", {4, 5, 6}}, Case{"Jump", {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.button);
        const std::vector<int> chosen = ChainAttacks(c.button, 24);
        ASSERT_EQ(chosen.size(), 24u) << "holding the button chains attacks back to back";
        const std::set<int> seen(chosen.begin(), chosen.end());
        // The sets must be equal, so each expected code has to turn up at least once in the 24
        // attacks and no other code may.
        EXPECT_EQ(seen, c.codes);
        // Waiting out the last attack leaves the hero idle, so the next button's count does not
        // begin with a leftover.
        while (fight->IsAttacking())
            world.Step();
    }
}

TEST_F(PlayerFightControllerTest, TheTableMatchesItsLimbsAndStates) {
    Load();
    for (size_t i = 0; i < fight->HitTypes.size(); ++i) {
        const skyline::HitAction& attack = fight->HitTypes[i];
        SCOPED_TRACE(attack.HitStateName);
        // The kicks are found by counting back from the end: with 7 records, 7 - 3 = 4 is the
        // first kick. A record put in the wrong part of the table fails the comparison with its
        // limb.
        const bool kick = i >= fight->HitTypes.size() - 3;
        const bool foot = attack.AssociatedCollider == HitColliders::Right_Foot ||
                          attack.AssociatedCollider == HitColliders::Left_Foot;
        EXPECT_EQ(kick, foot);
        // The states are looked up by the hash of their name, so a state renamed in the controller
        // but not in the table is caught here.
        EXPECT_GE(animator->Controller()->Layers()[1].FindState(Animator::StringToHash(attack.HitStateName)), 0);
    }
    EXPECT_GE(animator->Controller()->Layers()[3].FindState(Animator::StringToHash(fight->webThrowStateName)), 0);
    // The web's code must avoid -1 and the record indexes, here 0 to 6, so that it cannot be taken
    // for one of the attacks.
    EXPECT_TRUE(fight->WebHitName < -1 || fight->WebHitName >= static_cast<int>(fight->HitTypes.size()));
    EXPECT_FLOAT_EQ(fight->WebBulletWaitTime, 2.0f);
}

TEST_F(PlayerFightControllerTest, BothButtonsHeldPunch) {
    Load();
    // Kick is held first, yet both are down before the frame runs, so the result depends on the
    // controller's priority and not on the order of the calls.
    input.HoldOnScreenButton("Kick");
    input.HoldOnScreenButton("Punch");
    world.Step();
    ASSERT_TRUE(fight->IsAttacking());
    EXPECT_LE(fight->Attack, 3);
}

TEST_F(PlayerFightControllerTest, AnAttackArmsItsLimbWithItsBlowAndEndsPastFourFifthsWithoutAHit) {
    Load();
    input.PressOnScreenButton("Punch");
    world.Step();
    ASSERT_TRUE(fight->IsAttacking());
    // A copy, so that the loop below can show that the current record stays the same for the whole
    // attack.
    const skyline::HitAction attack = fight->CurrentState;
    CapsuleCollider* striking = attack.AssociatedCollider == HitColliders::Right_Hand ? fight->RightHand.Get()
                                                                                      : fight->LeftHand.Get();
    EXPECT_EQ(ArmedLimbs(), 1);
    EXPECT_TRUE(striking->IsEnabled());
    // The limb's hit box carries the record's blow, which is how whoever is struck learns which
    // hit it was.
    EXPECT_EQ(striking->GetGameObject().GetComponent<HitBox>()->hit, attack.HitName);
    input.PressOnScreenButton("Kick", 200);  // ignored while the punch runs, and nothing is queued
    float last = 0.0f;
    while (fight->IsAttacking()) {
        // Sampled before each step, so after the loop it holds the time of the last frame in which
        // the attack still ran. Times of 0.79 and then 0.81 would leave 0.79 here and end the
        // attack at 0.81.
        last = AttackTime();
        EXPECT_EQ(fight->CurrentState.HitStateName, attack.HitStateName);
        world.Step();
    }
    EXPECT_GT(AttackTime(), 0.8f);
    EXPECT_LE(last, 0.8f) << "the attack ends in the first frame past 0.8";
    EXPECT_EQ(ArmedLimbs(), 0);
}

TEST_F(PlayerFightControllerTest, TheFistTravelsWithTheSwing) {
    Load();
    // Either fist may be chosen, so the two positions are added: a fist that moves 0.4 forward
    // raises the sum by 0.4 whichever one it is, as long as the other stays put.
    const Vector3 rest = fight->RightHand->GetTransform().Position() + fight->LeftHand->GetTransform().Position();
    float reach = 0.0f;
    input.PressOnScreenButton("Punch");
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        const Vector3 now = fight->RightHand->GetTransform().Position() + fight->LeftHand->GetTransform().Position();
        // The largest reach is kept because the fist may be on its way back by the last frame.
        reach = std::max(reach, now.z - rest.z);
    }
    EXPECT_GT(reach, 0.3f) << "one of the fists reaches forward";
}

TEST_F(PlayerFightControllerTest, AStaggeredHeroStartsNothingAndKeepsAllLimbsOff) {
    Load();
    // Switched on by hand, so that finding no limb armed later proves the controller turns them
    // off during a stagger and not merely that none was ever on.
    fight->LeftFoot->SetEnabled(true);
    hero->GetComponent<EnemyReactionController>()->Hit(Hits::Right_Jab);
    ASSERT_TRUE(hero->GetComponent<EnemyReactionController>()->reacting);
    const int before = fight->Attack;
    input.HoldOnScreenButton("Punch");
    input.PressOnScreenButton("WebThrow");
    world.Step();
    EXPECT_FALSE(fight->IsAttacking());
    EXPECT_EQ(fight->Attack, before);
    EXPECT_EQ(ArmedLimbs(), 0);
    // WebBulletWait is true when a throw may start and false while the cooldown runs.
    EXPECT_FALSE(fight->WebBulletWait) << "the lost throw still starts the cooldown";
    world.StepSeconds(1.0);
    EXPECT_FALSE(fight->bullet) << "nothing is thrown";
}

TEST_F(PlayerFightControllerTest, TheWebLeavesTheRightHandAlongTheFacingAndCoolsDownForTwoSeconds) {
    Load();
    input.PressOnScreenButton("WebThrow");
    world.Step();
    EXPECT_FALSE(fight->WebBulletWait);
    EXPECT_FALSE(fight->IsAttacking());
    // The press only starts the throw; the web appears later, once the animation has passed 0.6,
    // and this must happen within the cooldown.
    while (!fight->bullet) {
        ASSERT_LT(world->GetTime().time, 2.0) << "released before the cooldown ends";
        world.Step();
    }
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(3).normalizedTime, 0.6f);
    // Kept to tell this web from a later one, since the bullet field moves on to the newest.
    GameObject* first = fight->bullet.Get();
    const Vector3 hand = animator->GetBoneTransform(HumanBone::RightHand)->Position();
    EXPECT_LT(Vector3::Distance(first->GetTransform().Position(), hand), 0.5f);
    world.Step(3);
    EXPECT_GT(first->GetComponent<Rigidbody>()->Velocity().z, 10.0f) << "pushed along the hero's forward";

    // A second press during the cooldown is ignored and leaves the first web flying.
    input.PressOnScreenButton("WebThrow");
    world.Step();
    EXPECT_EQ(fight->bullet.Get(), first);
    // The timer adds each frame's time and accepts the next throw only once it has passed 2 s.
    while (!fight->WebBulletWait) {
        EXPECT_LE(fight->WebBulletTieCount, 2.0f + TestWorld::kFrameTime);
        world.Step();
    }
    input.PressOnScreenButton("WebThrow");
    world.Step();
    EXPECT_FALSE(fight->WebBulletWait);
    world.Step();
    EXPECT_FALSE(first->ActiveInHierarchy() && fight->bullet.Get() == first) << "the old web is removed";
}

TEST_F(PlayerFightControllerTest, FourFistsDownADummyAndOneWebDownsAnother) {
    FightScene scene;
    // Both dummies stand on the hero's forward line, the first within reach of his fists and the
    // second only within reach of the web.
    scene.Dummy("Fists", {0, 0, 1.0f}).Dummy("Webbed", {0, 0, 8.0f});
    Load(scene);
    auto* fists = world->Find("Fists")->GetComponent<HealthManager>();
    input.HoldOnScreenButton("Punch");
    for (int frame = 0; frame < 600 && !world->Find("Fists")->GetComponent<TrainingDummy>()->dead; ++frame)
        world.Step();
    input.ReleaseOnScreenButton("Punch");
    EXPECT_TRUE(world->Find("Fists")->GetComponent<TrainingDummy>()->dead);
    // From 100 the health goes 70, 40, 10, -20: it is not clamped at zero, so the exact value
    // shows that no fifth blow landed.
    EXPECT_EQ(fists->hp, -20) << "four blows of 30";
    EXPECT_TRUE(fists->DeathReported());
    world.StepSeconds(1.0);

    // The first dummy lies down with its colliders off, so the web flies over it to the second one.
    auto* webbed = world->Find("Webbed")->GetComponent<HealthManager>();
    input.PressOnScreenButton("WebThrow");
    world.StepSeconds(1.5);
    EXPECT_LE(webbed->hp, 0);
    EXPECT_TRUE(world->Find("Webbed")->GetComponent<TrainingDummy>()->dead);
    GameObject* cocoon = world->Find("Webbed/WebCocoon");
    ASSERT_NE(cocoon, nullptr);
    // The web needs time to leave the hand and arrive, so 1.5 s after the press less than 1.5 s
    // have passed since the death. Another 1.6 s is certain to pass the delay.
    EXPECT_FALSE(cocoon->ActiveSelf());
    world.StepSeconds(1.6);
    EXPECT_TRUE(cocoon->ActiveSelf()) << "the cocoon shows 1.5 s after the web death";
}

TEST_F(PlayerFightControllerTest, AWebThatHitsAWallFirstIsGoneAndHarmsNobody) {
    FightScene scene;
    // Centred at height 1.5 and 3 high, the wall reaches from the ground to 3 and stands between
    // the hero and the dummy at z = 6.
    scene.Add({{"name", "Wall"},
               {"layer", "Buildings"},
               {"position", {0, 1.5, 4}},
               {"components", {{{"type", "BoxCollider"}, {"size", {4, 3, 0.3}}}}}});
    scene.Dummy("Behind", {0, 0, 6});
    Load(scene);
    input.PressOnScreenButton("WebThrow");
    world.StepSeconds(1.5);
    EXPECT_FALSE(fight->bullet) << "spent on the wall";
    EXPECT_EQ(world->Find("Behind")->GetComponent<HealthManager>()->hp, 100);
}

TEST_F(PlayerFightControllerTest, EnemyBlowsStaggerTheHeroAndTheTenthBringsHimDown) {
    FightScene scene;
    // The fist is kinematic and has no gravity, so it stays where the test puts it, and as a
    // trigger it touches the hero without pushing him.
    scene.Add({{"name", "EnemyFist"},
               {"layer", "Enemies"},
               {"position", {0, 1.2, -3}},
               {"components",
                {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                 {{"type", "SphereCollider"}, {"radius", 0.12}, {"isTrigger", true}},
                 {{"type", "HitBox"}, {"hit", "Right_Jab"}}}}});
    Load(scene);
    GameObject* enemyFist = world->Find("EnemyFist");
    auto* health = hero->GetComponent<HealthManager>();
    ASSERT_EQ(health->HP, 300);
    const auto strike = [&] {
        // The fist is armed again for each strike, moved into the hero and then taken well behind
        // him, so that the next strike is a new contact and not a continued overlap.
        enemyFist->GetComponent<HitBox>()->SetArmed(true);
        enemyFist->GetTransform().SetPosition(hero->GetTransform().Position() + Vector3{0, 1.2f, 0});
        world.Step(3);
        enemyFist->GetTransform().SetPosition({0, 1.2f, -3});
        world.Step(3);
    };
    strike();
    EXPECT_EQ(health->hp, 270);
    EXPECT_TRUE(hero->GetComponent<EnemyReactionController>()->reacting) << "a matched stagger";
    // One blow has already landed, so eight more make nine: 300 - 9 * 30 = 30, and the tenth
    // brings exactly 0.
    for (int blow = 2; blow <= 9; ++blow)
        strike();
    EXPECT_EQ(health->hp, 30);
    EXPECT_NE(hero->GetComponent<skyline::ThirdPersonCharacter>(), nullptr);
    strike();
    EXPECT_EQ(health->hp, 0);
    EXPECT_EQ(hero->GetComponent<skyline::ThirdPersonCharacter>(), nullptr) << "the hero body answered the death";
    // Looked up again rather than read through the pointer kept by Load, which must not be used
    // once the component is gone.
    EXPECT_EQ(hero->GetComponent<PlayerFightController>(), nullptr) << "and took his fists with it";
}

TEST_F(PlayerFightControllerTest, AnAttackTableWithoutAPunchAndThreeKicksIsRefused) {
    FightScene scene;
    // Three records would all count as kicks and leave no punch to draw, hence the minimum of
    // four.
    nlohmann::json attack = {{"HitName", "Right_Jab"}, {"AssociatedCollider", "Right_Hand"}, {"HitStateName", "X"}};
    scene.Add({{"name", "Short"},
               {"components", {{{"type", "PlayerFightController"}, {"HitTypes", {attack, attack, attack}}}}}});
    // Loading is expected to fail, so the error text is returned instead of going through Load. It
    // must name both the offending property and the rule it breaks.
    const std::string error = world.TryLoadSceneJson(scene.Document());
    EXPECT_NE(error.find("components/0/HitTypes"), std::string::npos) << error;
    EXPECT_NE(error.find("at least 4 records"), std::string::npos) << error;
}

}  // namespace
}  // namespace sky::test
