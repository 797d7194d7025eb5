// Health, hit boxes and staggers on a struck dummy, with real physics contacts and a real animator.

#include <gtest/gtest.h>

#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "combat/damageGiver.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::EnemyReactionController;
using skyline::HealthManager;
using skyline::HitBox;
using skyline::Hits;

/// Counts the death messages its object receives; with `web` false it does not answer "OnDeathWeb".
class DeathCounter : public Behaviour {
    SKY_COMPONENT(DeathCounter, Behaviour)
public:
    // Listing the method under its name is what lets a death message sent by name reach it.
    static void Describe(TypeBuilder<DeathCounter>& t) {
        t.Operation("OnDeath", &DeathCounter::OnDeath);
    }
    void OnDeath() { ++deaths; }
    int deaths = 0;
};

// Answers both messages, since OnDeath is inherited. A lookup of DeathCounter finds this type too,
// so Deaths() works with either counter.
class WebDeathCounter : public DeathCounter {
    SKY_COMPONENT(WebDeathCounter, DeathCounter)
public:
    static void Describe(TypeBuilder<WebDeathCounter>& t) {
        t.Operation("OnDeathWeb", &WebDeathCounter::OnDeathWeb);
    }
    void OnDeathWeb() { ++webDeaths; }
    int webDeaths = 0;
};

// The fist's radius of 0.1 and the dummy's of 0.3 leave a gap of 2.6 m here, so a withdrawn fist
// touches nothing.
constexpr Vector3 kFistAway{0.0f, 1.0f, -3.0f};
constexpr Vector3 kFistOnDummy{0.0f, 1.0f, 0.0f};

// Right_Jab appears twice with different states, so the state played reveals which entry was
// chosen. Left_Hook is not listed and therefore has no match.
nlohmann::json ReactionTable() {
    return nlohmann::json::array({
        {{"hitType", "Right_Jab"}, {"State", "Hit_Jab"}},
        {{"hitType", "Right_Jab"}, {"State", "Hit_Jab_Second"}},
        {{"hitType", "Right_Kick_High"}, {"State", "Hit_Kick"}},
    });
}

/// A dummy (solid capsule, health, staggers, an animator whose states are empty: their normalised time
/// counts seconds), its bar, a fist (kinematic body, trigger, hit box) and a wall.
nlohmann::json Arena(const std::string& counter = "WebDeathCounter") {
    // The hit box is given no damage, so a blow takes the component's own 30. The wall has a
    // collider but no health, which lets a blow land without hurting anyone.
    return {{"objects",
             {{{"name", "Bar"}, {"components", {{{"type", "Image"}, {"fillMethod", "Horizontal"}}}}},
              {{"name", "Dummy"},
               {"components",
                {{{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                 {{"type", "Animator"}, {"controller", "tests/fixtures/combat/dummy.controller.json"}},
                 {{"type", "HealthManager"}, {"HP", 100}, {"HealthBar", "@Bar#Image"}},
                 {{"type", "EnemyReactionController"}, {"hitReactions", ReactionTable()}},
                 {{"type", counter}}}}},
              {{"name", "Wall"},
               {"position", {5, 1, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {0.2, 2, 2}}}}}},
              {{"name", "Fist"},
               {"position", {kFistAway.x, kFistAway.y, kFistAway.z}},
               {"components",
                {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                 {{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}},
                 {{"type", "HitBox"}, {"hit", "Right_Jab"}}}}}}}};
}

class HealthAndHitBoxTest : public ::testing::Test {
protected:
    // The arena names the counters by type name, so they have to be registered before a scene is
    // loaded.
    void SetUp() override {
        TypeRegistry::Instance().Register<DeathCounter>();
        TypeRegistry::Instance().Register<WebDeathCounter>();
    }
    void Load(const std::string& counter = "WebDeathCounter") {
        W().LoadSceneJson(Arena(counter));
        // The first frame fills hp from HP; before it the tests could not rely on a full 100.
        W().Step(1);
        // These pointers belong to the current world. Replacing m_world leaves them dangling until
        // Load runs again.
        dummy = W()->Find("Dummy");
        fist = W()->Find("Fist");
        health = dummy->GetComponent<HealthManager>();
        reaction = dummy->GetComponent<EnemyReactionController>();
        box = fist->GetComponent<HitBox>();
        bar = W()->Find("Bar")->GetComponent<Image>();
    }
    int Deaths() const { return dummy->GetComponent<DeathCounter>()->deaths; }
    int WebDeaths() const { return dummy->GetComponent<WebDeathCounter>()->webDeaths; }
    /// Swings the fist into `target` and back out, re-arming it first when asked.
    void Strike(const Vector3& target = kFistOnDummy, bool rearm = true) {
        if (rearm)
            box->SetArmed(true);
        // The fist jumps to its target, and the frames that follow give physics time to report the
        // contact. Pulling it back for three more ends the overlap, so that the next strike makes
        // a new contact.
        fist->GetTransform().SetPosition(target);
        W().Step(3);
        fist->GetTransform().SetPosition(kFistAway);
        W().Step(3);
    }
    // The animator can only be asked whether a given name is current, so a state missing from this
    // list comes back as "?".
    std::string State() const {
        const AnimatorStateInfo info = dummy->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"Idle", "KB_Hit_p_HighFront_Weak", "Hit_Jab", "Hit_Jab_Second", "Hit_Kick"}) {
            if (info.IsName(name))
                return name;
        }
        return "?";
    }

    TestWorld& W() { return *m_world; }

    std::unique_ptr<TestWorld> m_world = std::make_unique<TestWorld>();
    GameObject* dummy = nullptr;
    GameObject* fist = nullptr;
    HealthManager* health = nullptr;
    EnemyReactionController* reaction = nullptr;
    HitBox* box = nullptr;
    Image* bar = nullptr;
};

TEST_F(HealthAndHitBoxTest, DeathComesAtZeroAndNotAtOne) {
    struct Case {
        int damage;
        int hpAfter;
        int deaths;
    };
    // Health is not held at zero: 100 - 250 gives -150. The bar is, so it shows 0 there instead of
    // -1.5.
    for (const Case c : {Case{99, 1, 0}, Case{100, 0, 1}, Case{250, -150, 1}}) {
        SCOPED_TRACE(c.damage);
        m_world = std::make_unique<TestWorld>();  // a clean arena per case
        Load();
        EXPECT_EQ(health->hp, 100) << "full on the first frame";
        health->OnHit(c.damage);
        EXPECT_EQ(health->hp, c.hpAfter);
        EXPECT_EQ(Deaths(), c.deaths);
        EXPECT_FLOAT_EQ(bar->FillAmount(), std::max(0.0f, c.hpAfter / 100.0f));
    }
}

TEST_F(HealthAndHitBoxTest, ThreeFistsLeaveTenAndTheFourthKills) {
    Load();
    for (int blow = 1; blow <= 3; ++blow) {
        // Strike arms the box again before each blow; without that only the first would count,
        // since a contact spends it.
        Strike();
        EXPECT_FALSE(box->IsArmed()) << "spent by its contact";
    }
    EXPECT_EQ(health->hp, 10);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.1f);
    EXPECT_EQ(Deaths(), 0);
    Strike();
    EXPECT_EQ(health->hp, -20);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(HealthAndHitBoxTest, ABoxSpentOnAWallStrikesNobodyUntilReArmed) {
    Load();
    // This is the wall's centre, so the box is spent there with the dummy untouched. The next
    // strike leaves it unarmed and takes nothing.
    Strike({5.0f, 1.0f, 0.0f});
    EXPECT_FALSE(box->IsArmed());
    Strike(kFistOnDummy, false);
    EXPECT_EQ(health->hp, 100);
    Strike();
    EXPECT_EQ(health->hp, 70);
}

TEST_F(HealthAndHitBoxTest, OneWebHitKillsFromAnyHealth) {
    for (int before : {100, 10, -40}) {
        SCOPED_TRACE(before);
        m_world = std::make_unique<TestWorld>();
        Load();
        // Health is written directly, so no death has been reported yet, even at -40, and the web
        // still has one to report.
        health->hp = before;
        health->OnHitWeb(health->HP);
        EXPECT_LE(health->hp, 0);
        EXPECT_EQ(WebDeaths(), 1);
        EXPECT_EQ(Deaths(), 0);
    }
}

TEST_F(HealthAndHitBoxTest, AnUnansweredWebDeathLeavesTheCreatureForItsNextBlow) {
    Load("DeathCounter");
    health->OnHitWeb(100);
    EXPECT_EQ(health->hp, 0);
    EXPECT_EQ(Deaths(), 0);
    // Health is at 0 but nobody answered, so the death stays open. The next fist takes it to -30
    // and reports it as a plain death.
    EXPECT_FALSE(health->DeathReported());
    Strike();
    EXPECT_EQ(health->hp, -30);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(HealthAndHitBoxTest, DeathIsReportedOnceWhateverArrivesAfterIt) {
    Load();
    // 100 - 60 - 60 = -20 reports the death. The web then takes health to -120 and the later blow
    // to -150, both without another message.
    health->OnHit(60);
    health->OnHit(60);  // the same frame
    health->OnHitWeb(100);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_EQ(WebDeaths(), 0);
    W().Step(1);
    health->OnHit(30);  // a later frame: the body lies there, nothing is counted again
    EXPECT_EQ(Deaths(), 1);
    EXPECT_EQ(health->hp, -150) << "health still goes down";
    health->ResetHealth();
    health->OnHit(100);
    EXPECT_EQ(Deaths(), 2) << "a new life after ResetHealth";
}

TEST_F(HealthAndHitBoxTest, TheEffectVariantLowersHealthButLeavesTheBar) {
    Load();
    std::string error;
    const auto spark = Prefab::Load(SourceDir(), "tests/fixtures/combat/effect.template.json", error);
    ASSERT_TRUE(spark) << error;
    health->OnHit(30, spark, {1, 2, 3}, Quaternion::Identity());
    EXPECT_EQ(health->hp, 70);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    const GameObject* copy = W()->Find("Spark");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(1, 2, 3));
    // The bar is set from current health and not lowered by each blow: 70 - 30 leaves 40, so it
    // drops from full straight to 0.4.
    health->OnHit(30);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.4f) << "the next plain hit shows the whole loss";
}

TEST_F(HealthAndHitBoxTest, ResetHealthRefillsHealthAndBar) {
    Load();
    health->OnHit(60);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.4f);
    health->ResetHealth();
    EXPECT_EQ(health->hp, 100);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
}

TEST_F(HealthAndHitBoxTest, ACollisionHurtsByTheOtherSidesDamageGiver) {
    Load();
    GameObject& rock = W()->CreateObject("Rock");
    rock.AddComponent<skyline::damageGiver>().DamageToGive = 25;
    Collision collision;
    // In a collision handed to the dummy, gameObject is the other side, and its damageGiver sets
    // the loss: 100 - 25 = 75.
    collision.gameObject = &rock;
    collision.contacts.push_back({});
    health->OnHit(collision);
    EXPECT_EQ(health->hp, 75);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.75f);
    collision.gameObject = dummy;  // no damageGiver: nothing taken
    health->OnHit(collision);
    EXPECT_EQ(health->hp, 75);
}

TEST_F(HealthAndHitBoxTest, HugeBlowsNeitherWrapNorHeal) {
    Load();
    // The first blow still fits an int, at 100 - 2147483647 = -2147483547. The second would pass
    // the lowest value, so health has to stop there; wrapping round would turn it positive.
    health->OnHit(std::numeric_limits<int>::max());
    health->OnHit(std::numeric_limits<int>::max());
    EXPECT_EQ(health->hp, std::numeric_limits<int>::min());
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(HealthAndHitBoxTest, AMatchedBlowTakesTheFirstEntryAndHoldsUntilPastNineTenths) {
    Load();
    Strike();
    EXPECT_EQ(State(), "Hit_Jab") << "Right_Jab is listed twice: the first entry";
    EXPECT_TRUE(reaction->reacting);
    // The empty reaction state counts seconds. Animators advance after the updates, so the update of the
    // frame after the state passed 0.9 is the first to see it.
    const Animator* animator = dummy->GetComponent<Animator>();
    while (animator->GetCurrentAnimatorStateInfo(0).normalizedTime <= 0.9f) {
        // Checked on each frame, so a release before 0.9 fails here instead of going unnoticed.
        ASSERT_TRUE(reaction->reacting);
        W().Step(1);
    }
    EXPECT_TRUE(reaction->reacting);
    W().Step(1);
    EXPECT_FALSE(reaction->reacting);
}

TEST_F(HealthAndHitBoxTest, AnUnknownBlowPlaysTheDefaultStaggerWithoutHolding) {
    Load();
    // The box passes on its hit type with the blow, so changing it here is enough to send one the
    // table lacks.
    box->hit = Hits::Left_Hook;
    Strike();
    EXPECT_EQ(State(), "KB_Hit_p_HighFront_Weak");
    EXPECT_FALSE(reaction->reacting);
    reaction->hitReactions.clear();
    reaction->Hit(Hits::Right_Jab);
    EXPECT_FALSE(reaction->reacting) << "an empty table never holds the creature";
}

TEST_F(HealthAndHitBoxTest, ABlowWhileReactingRestartsWithTheNewEntry) {
    Load();
    reaction->Hit(Hits::Right_Jab);
    W().Step(30);
    reaction->Hit(Hits::Right_Kick_High);
    // Read without a frame in between, so the new state must be current as soon as Hit returns.
    EXPECT_EQ(State(), "Hit_Kick");
    EXPECT_EQ(reaction->CurrentHit.State, "Hit_Kick");
    EXPECT_TRUE(reaction->reacting);
}

}  // namespace
}  // namespace sky::test
