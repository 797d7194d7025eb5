// Slow motion is the world's time scale: physics, animation, delayed calls and timed sequences follow it;
// unscaled time and real-time waits do not.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Records when things happen in unscaled time, so waits in game time can be measured against the
// real clock. A value of -1 means the moment has not come.
class Clocks final : public Behaviour {
    SKY_COMPONENT(Clocks, Behaviour)
public:
    static void Describe(TypeBuilder<Clocks>& t) { t.Operation("Ring", &Clocks::Ring); }
    void Ring() { rangAt = GetWorld().GetTime().unscaledTime; }
    // The waits run one after the other: the real-time one starts only when the scaled one is
    // over.
    Coroutine Wait(float scaled, float real) {
        co_await WaitForSeconds{scaled};
        scaledDoneAt = GetWorld().GetTime().unscaledTime;
        co_await WaitForSecondsRealtime{real};
        realDoneAt = GetWorld().GetTime().unscaledTime;
    }
    double rangAt = -1, scaledDoneAt = -1, realDoneAt = -1;
};

/// A falling ball, a standing animator and the clocks, run for `realSeconds` at `scale`.
struct Outcome {
    double fallen = 0;
    float animatorTime = 0;
    double gameTime = 0;
};

// With `keep` the run happens in the caller's world. A caller that asks for `clocks` needs this,
// because the pointer leads into the world and the local one dies on return.
Outcome RunAt(float scale, double realSeconds, Clocks** clocks = nullptr, test::TestWorld* keep = nullptr) {
    TypeRegistry::Instance().Register<Clocks>();
    test::TestWorld local;
    test::TestWorld& world = keep ? *keep : local;
    world.LoadSceneJson(
        {{"objects",
          {{{"name", "Ball"},
            {"position", {0, 100, 0}},
            {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}}}}},
           {{"name", "Dancer"},
            {"components",
             {{{"type", "Animator"},
               {"controller", "tests/fixtures/hero/hero.controller.json"},
               {"updateMode", "Normal"}}}}}}}});
    Clocks& c = world->CreateObject("Clocks").AddComponent<Clocks>();
    if (clocks)
        *clocks = &c;
    // The scale is set before the call and the sequence are started, so their whole wait runs at
    // that scale.
    world->SetTimeScale(scale);
    c.Invoke("Ring", 0.5f);
    c.StartCoroutine(c.Wait(0.5f, 0.5f));
    const double start = world->GetTime().unscaledTime;
    // The small allowance absorbs rounding in the summed frame times, which could otherwise cost
    // one extra frame.
    while (world->GetTime().unscaledTime - start < realSeconds - 1e-9)
        world.Step(1);
    Outcome run;
    run.fallen = 100.0 - world->Find("Ball")->GetTransform().Position().y;
    run.animatorTime = world->Find("Dancer")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime;
    run.gameTime = world->GetTime().time;
    return run;
}

TEST(SlowMotionTest, PhysicsAnimationAndGameTimeRunFiveTimesSlowerAtAFifth) {
    const Outcome normal = RunAt(1.0f, 1.0);
    // 5 s at a fifth is 1 s of game time, the same as the normal run.
    const Outcome slow = RunAt(0.2f, 5.0);
    EXPECT_NEAR(slow.gameTime, normal.gameTime, 0.02);
    EXPECT_NEAR(slow.fallen, normal.fallen, 0.3) << "the ball falls as far in five times the real time";
    EXPECT_NEAR(slow.animatorTime, normal.animatorTime, 0.02);
    const Outcome slowForOneSecond = RunAt(0.2f, 1.0);
    // Distance fallen grows with the square of time: 0.2 * 0.2 = 0.04, well under the limit of
    // 0.1.
    EXPECT_LT(slowForOneSecond.fallen, normal.fallen * 0.1) << "a fifth of the time falls a 25th of the way";
}

TEST(SlowMotionTest, DelayedCallsAndSequencesWaitInGameTimeAndRealTimeWaitsDoNot) {
    test::TestWorld world;
    Clocks* clocks = nullptr;
    RunAt(0.2f, 4.0, &clocks, &world);
    EXPECT_NEAR(clocks->rangAt, 2.5, 0.03) << "0.5 s of game time is 2.5 s of real time";
    EXPECT_NEAR(clocks->scaledDoneAt, 2.5, 0.03);
    // 0.5 s of game time takes 2.5 s at this scale, then 0.5 s of real time follows, giving 3.0.
    // The 4 s run leaves room for both.
    EXPECT_NEAR(clocks->realDoneAt, 3.0, 0.03) << "the real-time wait is not slowed";
    EXPECT_NEAR(world->GetTime().unscaledTime, 4.0, 0.02);
}

}  // namespace
}  // namespace sky
