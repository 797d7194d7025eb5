// A widget kept over a point of the world: where the camera sees the point, hidden while it is behind the
// camera, behind a wall, or gone.

#include "platform/ui/ScreenFollower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class ScreenFollowerTest : public ::testing::Test {
protected:
    ScreenFollowerTest() {
        RegisterRenderTypes(TypeRegistry::Instance());
        RegisterUiTypes(TypeRegistry::Instance());
        // A camera at the origin looking along +z (60° field of view), a target 10 m ahead, a bar over it.
        world.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
            {"name": "Target", "position": [0, 0, 10]},
            {"name": "Wall", "layer": "Buildings", "position": [0, 0, -50],
             "components": [{"type": "BoxCollider", "size": [4, 6, 0.5]}]},
            {"name": "Crate", "layer": "Props", "position": [0, 0, -60],
             "components": [{"type": "BoxCollider", "size": [4, 6, 0.5]}]},
            {"name": "Canvas", "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720]},
                {"type": "ScreenFollower", "target": "@Target", "worldOffset": [0, 2, 0],
                 "widget": "@Canvas/Bar#RectTransform", "occluders": ["Buildings"]}],
             "children": [{"name": "Bar", "components": [{"type": "RectTransform", "size": [96, 14]}]}]}
        ]})"));
        world.Step();
        target = world->Find("Target");
        bar = world->Find("Canvas/Bar");
    }
    Point2 BarOffset() const { return bar->GetComponent<RectTransform>()->Layout().offset; }

    test::TestWorld world;
    GameObject* target = nullptr;
    GameObject* bar = nullptr;
};

TEST_F(ScreenFollowerTest, TheWidgetSitsWhereTheCameraSeesThePointAboveTheTarget) {
    ASSERT_TRUE(bar->ActiveSelf());
    // 2 m up at 10 m, through a 60° view 720 pixels tall: tan(angle) = 0.2 of tan(30°) = 0.577 of 360 pixels.
    const float up = 360.0f * 0.2f / std::tan(30.0f * Mathf::kDeg2Rad);
    EXPECT_NEAR(BarOffset().x, 640.0f, 0.5f);
    EXPECT_NEAR(BarOffset().y, 360.0f - up, 0.5f) << "canvas units grow downwards";
    target->GetTransform().SetPosition({5, 0, 10});
    world.Step();
    EXPECT_GT(BarOffset().x, 900.0f) << "the bar moves with its target";
}

TEST_F(ScreenFollowerTest, ACameraDrawnOverTheMainOneTakesTheWidgetWithIt) {
    // An intro flight's camera, high above and looking down on the target: the bar goes where it shows it.
    GameObject& flight = world->CreateObject("Flight");
    flight.GetTransform().SetPosition({0, 30, 10});
    flight.GetTransform().SetEulerAngles({90, 0, 0});
    flight.AddComponent<Camera>().SetDepth(5.0f);
    world.Step();
    EXPECT_NEAR(BarOffset().x, 640.0f, 0.5f);
    EXPECT_NEAR(BarOffset().y, 360.0f, 0.5f) << "straight below the flight's camera";
    flight.SetActive(false);
    world.Step();
    EXPECT_LT(BarOffset().y, 350.0f) << "back with the main camera";
}

TEST_F(ScreenFollowerTest, BehindTheCameraOrGoneTheWidgetIsHidden) {
    target->GetTransform().SetPosition({0, 0, -10});
    world.Step();
    EXPECT_FALSE(bar->ActiveSelf());
    target->GetTransform().SetPosition({0, 0, 10});
    world.Step();
    EXPECT_TRUE(bar->ActiveSelf()) << "back in view";
    world->Destroy(*target);
    world.Step(2);
    EXPECT_FALSE(bar->ActiveSelf());
}

TEST_F(ScreenFollowerTest, AWallOnTheOccludingLayersHidesTheWidgetWithinAFewFrames) {
    struct Case {
        const char* blocker;
        Vector3 at;
        bool hidden;
    };
    const Case cases[] = {
        {"Wall", {0, 1, 5}, true},    // between the camera and the point
        {"Wall", {0, 1, 14}, false},  // behind the target
        {"Crate", {0, 1, 5}, false},  // between, but on a layer that does not occlude
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.blocker) + " at z " + std::to_string(c.at.z));
        GameObject* blocker = world->Find(c.blocker);
        blocker->GetTransform().SetPosition(c.at);
        world.Step(ScreenFollower::kSightCheckPeriod);
        EXPECT_EQ(bar->ActiveSelf(), !c.hidden);
        blocker->GetTransform().SetPosition({0, 0, -50});
        world.Step(ScreenFollower::kSightCheckPeriod);
        EXPECT_TRUE(bar->ActiveSelf()) << "shown again once the view is clear";
    }
}

}  // namespace
}  // namespace sky
