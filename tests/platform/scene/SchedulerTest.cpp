/*
 * Tests delayed calls by name and coroutines against a stepped clock. One behaviour offers
 * operations that bump counters, and the tests schedule them, advance the world by frames or
 * seconds and read the counters. Scaled waits follow the world's time scale and real-time waits do
 * not, while cancelling, deactivating or destroying ends what is pending.
 */
#include <gtest/gtest.h>

#include "platform/scene/TypeBuilder.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class Timers final : public Behaviour {
    SKY_COMPONENT(Timers, Behaviour)
public:
    // Ties the strings given to Invoke to methods; a name not listed here gets an error in the log
    // instead of a call.
    static void Describe(TypeBuilder<Timers>& t) {
        t.Operation("Tick", &Timers::Tick);
        t.Operation("Add", &Timers::Add);
    }
    void Tick() { ++ticks; }
    void Add(int amount) { total += amount; }
    // The first increment runs inside StartCoroutine, before any wait, so steps reads 1 at once, 2
    // after the scaled wait and 3 after the real-time one.
    Coroutine Steps(float wait) {
        ++steps;
        co_await WaitForSeconds{wait};
        ++steps;
        co_await WaitForSecondsRealtime{wait};
        ++steps;
    }
    int ticks = 0, total = 0, steps = 0;
};

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Instance().Register<Timers>();
        timers = &world->CreateObject("Timers").AddComponent<Timers>();
    }
    test::TestWorld world;
    Timers* timers = nullptr;
};

TEST_F(SchedulerTest, DelayedCallsRunOnceEachWhenDueEvenIfScheduledTwice) {
    timers->Invoke("Tick", 0.5f);
    timers->Invoke("Tick", 0.5f);
    timers->Invoke("Add", 0.2f, 7);
    EXPECT_TRUE(timers->IsInvoking("Tick"));
    world.StepSeconds(0.3);
    EXPECT_EQ(0, timers->ticks);
    EXPECT_EQ(7, timers->total);
    // 0.3 + 0.25 = 0.55 s is past the 0.5 s delay, so both calls of Tick have run.
    world.StepSeconds(0.25);
    EXPECT_EQ(2, timers->ticks);
    EXPECT_FALSE(timers->IsInvoking("Tick"));
}

TEST_F(SchedulerTest, CancelInvokeDropsPendingCalls) {
    timers->Invoke("Tick", 0.1f);
    timers->Invoke("Add", 0.1f, 1);
    timers->CancelInvoke("Tick");
    world.StepSeconds(0.2);
    EXPECT_EQ(0, timers->ticks);
    EXPECT_EQ(1, timers->total);
    timers->Invoke("Tick", 0.1f);
    timers->CancelInvoke();
    world.StepSeconds(0.2);
    EXPECT_EQ(0, timers->ticks);
}

TEST_F(SchedulerTest, AnUnknownOperationLogsOneErrorAndDoesNothing) {
    timers->Invoke("Tock", 0.0f);
    world.Step();
    EXPECT_EQ(1, world.Log().Count(LogLevel::Error, "Timers has no operation 'Tock'"));
    EXPECT_FALSE(timers->IsInvoking("Tock"));
}

TEST_F(SchedulerTest, TimeScaleStretchesAndStopsScaledWaits) {
    world->SetTimeScale(0.0f);
    timers->Invoke("Tick", 0.1f);
    timers->StartCoroutine(timers->Steps(0.1f));
    EXPECT_EQ(1, timers->steps);
    world.Step(60);
    EXPECT_EQ(0, timers->ticks);
    EXPECT_EQ(1, timers->steps);
    EXPECT_EQ(0, world->GetTime().fixedStepCount);

    world->SetTimeScale(0.2f);  // 0.1 s of game time takes 0.5 s
    // 27 frames at 60 per second are 0.45 s, or 0.09 s of game time, just short of 0.1. Four more
    // make 31 frames and about 0.103 s.
    world.Step(27);             // 0.45 s
    EXPECT_EQ(0, timers->ticks);
    world.Step(4);
    EXPECT_EQ(1, timers->ticks);
    EXPECT_EQ(2, timers->steps);
    EXPECT_NEAR(31 * 0.2 / 60 / Time::kFixedDeltaTime, world->GetTime().fixedStepCount, 1.0);

    world->SetTimeScale(0.0f);  // real-time waits go on while paused
    // 7 / 60 is about 0.117 s, enough for the 0.1 s real-time wait.
    world.Step(7);
    EXPECT_EQ(3, timers->steps);
}

TEST_F(SchedulerTest, SequencesEndWithTheirObjectOrOnRequest) {
    timers->StartCoroutine(timers->Steps(0.1f));
    timers->GetGameObject().SetActive(false);
    timers->GetGameObject().SetActive(true);
    world.StepSeconds(0.5);
    // Deactivation ended the sequence, and activating the object again does not resume it.
    EXPECT_EQ(1, timers->steps);

    timers->StartCoroutine(timers->Steps(0.1f));
    timers->StopAllCoroutines();
    world.StepSeconds(0.5);
    EXPECT_EQ(2, timers->steps);

    timers->StartCoroutine(timers->Steps(0.1f));
    // The behaviour goes with its object in the next step, so the check below asks the scheduler
    // and leaves the timers pointer alone.
    world->Destroy(timers->GetGameObject());
    world.StepSeconds(0.5);
    EXPECT_EQ(0u, world->GetScheduler().RunningCoroutines());
}

}  // namespace
}  // namespace sky
