#include "combat/MeleeWeaponHandler.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/camera/FreeLookRig.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "support/InputDriver.h"
#include "platform/input/InputScript.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

using skyline::MeleeWeaponHandler;

class MeleeWeaponHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("content/scenes/HammerHero.scene.json");
        hero = world->Find("HammerHero");
        ASSERT_NE(hero, nullptr);
        world.Step(10);
    }
    MeleeWeaponHandler& Handler() { return *hero->GetComponent<MeleeWeaponHandler>(); }
    Animator& Anim() { return *hero->GetComponent<Animator>(); }
    Transform& Hammer() { return *Handler().Hammer; }
    InputDriver Input() { return InputDriver(world->System<InputSystem>()); }

    TestWorld world;
    GameObject* hero = nullptr;
};

TEST_F(MeleeWeaponHandlerTest, Hit1StartsTheThrow) {
    Input().PressOnScreenButton("hit1", 3);
    world.Step(3);
    EXPECT_EQ(Anim().GetInteger("Attack"), 4);
}

}  // namespace
}  // namespace sky::test
namespace sky::test {
TEST(MeleeDebug, States) {
    TestWorld world;
    world->System<UiSystem>();
    world.LoadScene("content/scenes/HammerHero.scene.json");
    GameObject* hero = world->Find("HammerHero");
    sky::InputScript input;
    std::string error;
    EXPECT_TRUE(sky::InputScript::Load("/tmp/throw.input.json", input, error)) << error;
    world->System<sky::InputSystem>().PlayScript(std::move(input));
    world.Step(25);
    auto& anim = *hero->GetComponent<Animator>();
    for (int i = 0; i < 900; ++i) {
        world.Step(1);
        auto s = anim.GetCurrentAnimatorStateInfo(0);
        auto p = hero->GetComponent<skyline::MeleeWeaponHandler>()->Hammer->Position();
        printf("t=%.2f ts=%.1f hammer=(%.1f %.1f %.1f) ", world->GetTime().time, world->GetTime().timeScale, p.x, p.y, p.z);
        printf("%d attack=%d throw=%d nt=%.2f thrown=%d\n", i, anim.GetInteger("Attack"), s.IsName("Hammer Throw"), s.normalizedTime,
               hero->GetComponent<skyline::MeleeWeaponHandler>()->HammerThrown);
    }
}
}
