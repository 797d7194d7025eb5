#pragma once
// Shared by the hero's tests: a headless world with a HeroScene loaded, and stepping by single physics steps.

#include <memory>

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "support/HeroScene.h"
#include "support/TestWorld.h"
#include "support/InputDriver.h"

namespace sky::test {

class HeroTestBase : public ::testing::Test {
protected:
    static constexpr float kStep = Time::kFixedDeltaTime;

    /// Loads the scene; the hero is then looked up by name.
    void Load(const HeroScene& scene) {
        world.LoadSceneJson(scene.Document());
        hero = world->Find("Hero");
        ASSERT_NE(hero, nullptr);
    }
    /// A fresh world for the next case of a table (cases must not share state).
    void Reset() {
        hero = nullptr;
        std::destroy_at(&world);
        std::construct_at(&world);
    }
    /// Frames of exactly one physics step each.
    void Steps(int count) { world.Step(count, kStep); }
    /// A frame that runs no physics step (the accumulator is empty after Steps).
    void FrameWithoutStep() { world.Step(1, kStep * 0.25f); }

    skyline::ThirdPersonCharacter& Body() { return *hero->GetComponent<skyline::ThirdPersonCharacter>(); }
    /// A static box on the buildings' layer added after load (a ceiling that appears over the hero).
    GameObject& AddBlock(const Vector3& center, const Vector3& size) {
        GameObject& block = world->CreateObject("Block");
        block.SetLayer(9);
        block.GetTransform().SetPosition(center);
        block.AddComponent<BoxCollider>().SetSize(size);
        return block;
    }
    skyline::ThirdPersonUserControl& Input() {
        return *hero->GetComponent<skyline::ThirdPersonUserControl>();
    }
    Rigidbody& Rigid() { return *hero->GetComponent<Rigidbody>(); }
    InputDriver Controls() { return InputDriver(world->System<InputSystem>()); }
    Vector3 Position() const { return hero->GetTransform().Position(); }

    TestWorld world;
    GameObject* hero = nullptr;
};

}  // namespace sky::test
