// A real web (the game's web template, flying under physics) fired at each kind of enemy that has health: it
// takes all of it, the enemy dies of it and counts exactly one kill, and what is left of him is what his
// kind leaves (a street fighter stays wrapped in his cocoon, a chasing fighter's body goes 3 s later).

#include <gtest/gtest.h>

#include <string>

#include "combat/HealthManager.h"
#include "enemies/EnemyArena.h"
#include "platform/content/Prefab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

constexpr float kWebSpeed = 30.0f;  ///< m/s, about the hero's throw

/// Fires a web from `from` straight at `to`.
void FireWeb(EnemyArena& arena, const Vector3& from, const Vector3& to) {
    std::string error;
    const auto web = Prefab::Load(SourceDir(), "content/templates/web.template.json", error);
    ASSERT_TRUE(web) << error;
    GameObject* shot = web->Instantiate(arena.World().GetWorld(), from, Quaternion::Identity());
    ASSERT_NE(shot, nullptr);
    shot->GetComponent<Rigidbody>()->SetVelocity((to - from).Normalized() * kWebSpeed);
}

struct Kind {
    const char* name;
    void (*place)(EnemyArena&);
    const char* health;  ///< the object that carries the enemy's HealthManager
    const char* gone;    ///< removed at once at death
    const char* stays;   ///< still there 2.5 s after the death
    const char* goesLater;  ///< removed some seconds after the death, or null
};

const Kind kKinds[] = {
    {"street fighter", [](EnemyArena& a) { a.StreetFighter("Enemy", {0, 0, 0}, 180.0f); }, "Enemy", nullptr,
     "Enemy/WebCocoon", nullptr},
    {"chasing fighter", [](EnemyArena& a) { a.ChasingFighter("Enemy", {0, 0, 0}, 180.0f); }, "Enemy/Controller",
     "Enemy/Controller", "Enemy/Body", "Enemy/Body"},
};

TEST(WebDeathTest, AWebKillsEveryKindOfEnemyWithHealthAndCountsOneKill) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        EnemyArena arena;
        kind.place(arena);
        // The hero far beyond every alert radius: the enemy stands still, facing him.
        arena.Load({0, 0, -40});
        arena.Step(5);
        ASSERT_GT(arena.Get<skyline::HealthManager>(kind.health).hp, 0);
        FireWeb(arena, {0, 1.2f, -4}, {0, 1.2f, 0});
        arena.StepSeconds(0.5);
        EXPECT_EQ(arena.CountDeadAI(), 1);
        EXPECT_EQ(arena.EnemyKilledCalls(), 1);
        if (kind.gone) {
            EXPECT_FALSE(arena.Exists(kind.gone));
        }
        arena.StepSeconds(2.0);
        ASSERT_TRUE(arena.Exists(kind.stays));
        if (kind.stays == std::string("Enemy/WebCocoon")) {
            EXPECT_TRUE(arena.Find(kind.stays).ActiveSelf()) << "wrapped in web";
        }
        if (kind.goesLater) {
            arena.StepSeconds(1.0);
            EXPECT_FALSE(arena.Exists(kind.goesLater));
        }
        EXPECT_EQ(arena.CountDeadAI(), 1) << "one kill, whatever else arrives";
        EXPECT_EQ(arena.EnemyKilledCalls(), 1);
    }
}

}  // namespace
}  // namespace sky::test
