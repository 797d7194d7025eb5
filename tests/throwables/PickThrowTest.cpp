// Lifting and throwing a bus in the vehicle-throw scene, with the real hero, physics and animation: the
// button locks, the 2.7 s lift, the launch, the park 5 s later, the guards of a lift or a carry in progress,
// and the committed demo in which the thrown bus knocks a group of chasing fighters down.
#include <gtest/gtest.h>

#include <string>

#include "enemies/CharacterAI.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "throwables/PICKTHROW_SCRIPT.h"

namespace sky::test {
namespace {

using skyline::PICKTHROW_SCRIPT;

// Frames as long as one physics step, so a test can look at the result of a single step.
constexpr float kStep = Time::kFixedDeltaTime;

// Starts each test with the hero beside the standing bus. The helpers find objects by their scene
// names and dereference them directly, so the scene must keep those names.
class PickThrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("content/scenes/VehicleThrow.scene.json");
        world->Find("Fighters")->SetActive(false);  // only the demo needs them
        // The steps let the hero's reach and the button locks settle; tests expect Pick to be
        // usable right after.
        world.Step(2, kStep);
    }
    PICKTHROW_SCRIPT& Pick() { return *world->Find("Hero")->GetComponent<PICKTHROW_SCRIPT>(); }
    bool Usable(const char* control) {
        return world->Find(std::string("Controls/") + control)->GetComponent<Button>()->IsInteractable();
    }
    // This and FightLocked are not opposites: each needs all four buttons to agree, so with a
    // mixed set both are false.
    bool FightUnlocked() { return Usable("Jump") && Usable("Punch") && Usable("Kick") && Usable("Sprint"); }
    bool FightLocked() { return !Usable("Jump") && !Usable("Punch") && !Usable("Kick") && !Usable("Sprint"); }
    // The bus that is carried and thrown is this object, not Bus01, which is merely hidden when
    // the lift completes.
    GameObject& Copy() { return *Pick().bus1; }
    Rigidbody& CopyBody() { return *Copy().GetComponent<Rigidbody>(); }
    // Compares world poses, so it serves both for a carried copy and for one parked after a throw.
    bool CopyAtAnchor() {
        return Vector3::Distance(Copy().GetTransform().Position(), Pick().Loc->Position()) < 1e-3f &&
               Quaternion::Angle(Copy().GetTransform().Rotation(), Pick().Loc->Rotation()) < 0.1f;
    }
    /// Taps pick and steps until the bus is in the hands.
    void Lift() {
        // Calls the handler directly, without going through the button. The extra 0.05 s is about
        // two and a half steps, so the lift has completed on return.
        Pick().OnPickClick();
        world.StepSeconds(PICKTHROW_SCRIPT::kLiftTime + 0.05, kStep);
    }

    TestWorld world;
};

// The waits add up from the tap to about 2.02, 2.62 and 2.72 s, on either side of the 2 s lock and
// the 2.7 s lift. After the throw they reach about 0.02, 1.02 and 5.02 s, the last just past the
// park.
TEST_F(PickThrowTest, LiftCarryThrowAndParkFollowTheirTimeline) {
    ASSERT_TRUE(Usable("Pick")) << "the bus stands within reach";
    EXPECT_FALSE(Usable("Throw"));
    EXPECT_TRUE(FightLocked());
    GameObject& bus = *world->Find("Bus01");
    Animator& animator = *world->Find("Hero")->GetComponent<Animator>();

    Pick().OnPickClick();
    EXPECT_TRUE(animator.GetBool("pick"));
    world.StepSeconds(2.02, kStep);
    EXPECT_FALSE(Usable("Pick")) << "off after 2 s";
    world.StepSeconds(0.6, kStep);
    EXPECT_TRUE(bus.ActiveSelf()) << "still standing at 2.6 s";
    world.StepSeconds(0.1, kStep);
    EXPECT_FALSE(bus.ActiveSelf()) << "hidden at 2.7 s";
    ASSERT_TRUE(Copy().ActiveSelf());
    EXPECT_TRUE(CopyBody().IsKinematic());
    EXPECT_TRUE(Usable("Throw"));
    EXPECT_TRUE(FightLocked());
    world.StepSeconds(1.0, kStep);
    EXPECT_TRUE(CopyAtAnchor()) << "carried overhead: it hangs under the hero";

    Pick().busthrow();
    EXPECT_EQ(Copy().GetTransform().Parent(), nullptr);
    EXPECT_TRUE(animator.GetBool("throw"));
    EXPECT_TRUE(FightUnlocked());
    EXPECT_FALSE(Usable("Throw"));
    // A single step, so the speed is read before flight or a contact can change it much.
    world.Step(1, kStep);
    // 1500 N for one 0.02 s step on the 2 kg copy, along the hero's forward (+z).
    EXPECT_NEAR(CopyBody().Velocity().z, 15.0f, 0.5f);
    world.StepSeconds(1.0, kStep);
    EXPECT_FALSE(animator.GetBool("throw"));
    EXPECT_FALSE(animator.GetBool("pick"));
    // At about 15 m/s a second of flight covers up to 15 m, so the bound leaves room for slowing
    // down.
    EXPECT_GT(Copy().GetTransform().Position().z, 8.0f) << "it flew";
    world.StepSeconds(4.0, kStep);
    EXPECT_FALSE(Copy().ActiveSelf()) << "parked 5 s after the throw";
    EXPECT_EQ(Copy().GetTransform().Parent(), Pick().Loc->Parent());
    EXPECT_TRUE(CopyAtAnchor());
    EXPECT_FALSE(bus.ActiveSelf()) << "the lifted bus stays gone";
}

// The handler is called directly with two colliders: the floor checks that other objects are
// ignored, the bus that even a pickable one is ignored during a carry.
TEST_F(PickThrowTest, OnlyPickableContactsTouchTheLockAndNotDuringACarry) {
    Lift();
    ASSERT_TRUE(Pick().IsCarrying());
    // Some other trigger the hero leaves, and the vanished bus leaving his reach, while he carries.
    Pick().OnTriggerExit(*world->Find("Floor")->GetComponent<Collider>());
    Pick().OnTriggerExit(*world->Find("Bus01")->GetComponent<Collider>());
    EXPECT_TRUE(FightLocked()) << "the fight buttons stay locked while the bus is overhead";
    EXPECT_TRUE(Usable("Throw"));
}

// The taps come at 0 and 1 s, and the throw at about 2.75 s. A second lift would finish at 3.7 s,
// so the last checks, at about 3.95 s, would find the copy pulled out of its flight.
TEST_F(PickThrowTest, ASecondTapDuringTheLiftIsRefused) {
    Pick().OnPickClick();
    world.StepSeconds(1.0, kStep);
    Pick().OnPickClick();
    world.StepSeconds(1.75, kStep);
    ASSERT_TRUE(Pick().IsCarrying());
    Pick().busthrow();
    world.StepSeconds(1.2, kStep);  // past 2.7 s after the second tap
    EXPECT_FALSE(Pick().IsCarrying());
    EXPECT_FALSE(CopyBody().IsKinematic()) << "no second lift put the copy back in the hands";
    EXPECT_GT(Copy().GetTransform().Position().z, 8.0f);
}

// Counted from the throw, the new tap comes at about 1.54 s and the bus is in the hands by about
// 4.3 s, before the old park is due at 5 s. The final wait passes that moment with the carry still
// on.
TEST_F(PickThrowTest, ANewCarryCancelsTheParkOfTheLastThrow) {
    Lift();
    Pick().busthrow();
    world.StepSeconds(1.5, kStep);
    // The first lift hid this bus. The two steps after showing it let the hero's reach notice it
    // before Pick is checked.
    world->Find("Bus01")->SetActive(true);  // another bus within reach
    world.Step(2, kStep);
    ASSERT_TRUE(Usable("Pick"));
    Lift();
    ASSERT_TRUE(Pick().IsCarrying());
    world.StepSeconds(1.5, kStep);  // 5.7 s after the throw
    EXPECT_TRUE(Copy().ActiveSelf()) << "the copy does not vanish from the hands";
    EXPECT_TRUE(CopyAtAnchor());
}

// Makes its own world because the fixture switches the fighters off. It also runs at the default
// 1/60 s frame instead of kStep.
TEST(VehicleThrowDemoTest, TheThrownBusKnocksTheChasingFightersDownAndTheyGetUp) {
    TestWorld world;
    world.LoadScene("content/scenes/VehicleThrow.scene.json");
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SourceDir() + "/content/demos/bus-throw.input.json", script, error))
        << error;
    // Scripted input drives the hero here, in place of direct calls to OnPickClick and busthrow.
    world->System<InputSystem>().PlayScript(std::move(script));
    const char* fighters[] = {"Gangster1", "Gangster2", "Gangster3"};
    const auto ai = [&](const char* name) {
        return world->Find(std::string("Fighters/") + name + "/Controller")
            ->GetComponent<skyline::CharacterAI>();
    };
    // This moment must fall after the hit but before the fighters rise or the blast effect ends,
    // so changing the demo's timing means changing this wait too.
    world.StepSeconds(3.6);
    for (const char* name : fighters) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(
            world->Find(std::string("Fighters/") + name + "/Body")->GetComponent<Ragdoll>()->IsLimp());
        EXPECT_FALSE(ai(name)->followAgent) << "knocked down";
    }
    EXPECT_NE(world->Find("ExplosionBlast"), nullptr) << "with its flash, smoke and debris";
    // Brings the total to 9 s, by which time the fighters must be up and both explosion objects
    // gone.
    world.StepSeconds(5.4);
    for (const char* name : fighters) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ai(name)->followAgent) << "standing again";
    }
    EXPECT_EQ(world->Find("ExplosionBlast"), nullptr) << "the effect removed itself";
    EXPECT_EQ(world->Find("VehicleExplosion"), nullptr);
}

}  // namespace
}  // namespace sky::test
