/*
 * Plays a level intro in a small scene built as JSON and checks what the camera trails, when the
 * flight ends and what that end switches on. IntroScene makes the document and Start loads it,
 * notes the world time and only then activates the intro, so times in the tests count from that
 * moment. StepTo advances the world to such a time, after which Followed and Active read the
 * state. Time only runs forward, so a test has to ask for its moments in ascending order.
 */
#include "cameras/LevelIntro.h"

#include <gtest/gtest.h>

#include "cameras/SmoothFollow.h"
#include "flow/GameManager.h"
#include "missions/ObjectiveHandler.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

/// An intro with points of the given delays, a play button and an objective chain to arm.
nlohmann::json IntroScene(const std::vector<float>& delays, float delay) {
    // Each point turns 40 degrees further than the one before (P0 at 0, P1 at 40, P2 at 80), so
    // the camera's yaw tells which point it took its rotation from.
    nlohmann::json points = nlohmann::json::array();
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < delays.size(); ++i) {
        const std::string name = "P" + std::to_string(i);
        children.push_back({{"name", name}, {"active", false}, {"rotation", {0, 40.0 * i, 0}}});
        points.push_back({{"CamDummy", "@Intro/" + name}, {"delay", delays[i]}});
    }
    // The button, banner, goal and intro camera start inactive, so finding one active later proves
    // that something switched it on. Goal belongs to the only objective and so shows whether the
    // chain is armed. The order of the objects matters, because a test below reaches the intro by
    // its index.
    return {{"objects",
             {{{"name", "PlayButton"}, {"active", false}},
              {{"name", "Banner"}, {"active", false}},
              {{"name", "Goal"}, {"active", false}},
              {{"name", "IntroCamera"}, {"active", false}, {"components", {{{"type", "Camera"}}, {{"type", "SmoothFollow"}}}}},
              {{"name", "Intro"},
               {"active", false},
               {"children", children},
               {"components",
                {{{"type", "LevelIntro"},
                  {"Cam", "@IntroCamera"},
                  {"ToEnable", {"@Banner"}},
                  {"CamDummies", points},
                  {"DontRotate", true},
                  {"delay", delay}}}}},
              {{"name", "Referees"},
               {"components",
                {{{"type", "GameManager"}, {"PlayButton", "@PlayButton"}},
                 {{"type", "ObjectiveHandler"},
                  {"AllObjectives",
                   {{{"Name", "only"}, {"All", {{{"type", "Secure"}, {"AsociatedObjects", {{{"AObject", "@Goal"}}}}}}}}}}}}}}}}};
}

class LevelIntroTest : public testing::Test {
protected:
    void Start(const std::vector<float>& delays, float delay) {
        world = std::make_unique<TestWorld>();
        world->LoadSceneJson(IntroScene(delays, delay));
        world->Step(1);
        // Read after the first frame and before the activation; no frame runs in between, so the
        // intro's clock and this one start together.
        started = (*world)->GetTime().time;
        (*world)->Find("Intro")->SetActive(true);
        intro = (*world)->Find("Intro")->GetComponent<skyline::LevelIntro>();
    }
    /// The point the camera trails ("P1"), or "" when none.
    std::string Followed() {
        auto* follow = (*world)->Find("IntroCamera")->GetComponent<skyline::SmoothFollow>();
        return follow->target ? follow->target->GetGameObject().Name() : "";
    }
    void StepTo(double seconds) {
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost one frame too many. A moment already reached runs no frame at all.
        while ((*world)->GetTime().time < started + seconds - 1e-6)
            world->Step(1);
    }
    // The path must exist, as the result of Find is used unchecked. A switched-off parent also
    // makes its child count as inactive.
    bool Active(const char* path) { return (*world)->Find(path)->ActiveInHierarchy(); }

    std::unique_ptr<TestWorld> world;
    skyline::LevelIntro* intro = nullptr;
    double started = 0.0;
};

TEST_F(LevelIntroTest, PointsAreFollowedForTheirDelaysAndTheEndComesAtTheLongerOfBoth) {
    struct Case {
        std::vector<float> delays;
        float delay;
        std::vector<std::pair<double, const char*>> timeline;
        double end;
    };
    // Points change at the running sum of their delays: with 2, 3 and 4 the camera goes to P1 at 2
    // s and to P2 at 2 + 3 = 5 s. The last point's own delay does not hold the intro, as the
    // single point of 4 s with a delay of 3 ends at 3 s.
    const Case cases[] = {
        {{2, 3, 4}, 5, {{1.9, "P0"}, {2.1, "P1"}, {4.9, "P1"}, {5.1, "P2"}, {9.5, "P2"}}, 10.0},
        {{2, 3, 4}, 12, {{2.1, "P1"}, {5.1, "P2"}, {11.5, "P2"}}, 12.0},
        {{4}, 3, {{2.9, "P0"}}, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Start(c.delays, c.delay);
        EXPECT_TRUE(Active("IntroCamera"));
        EXPECT_TRUE(Active("Banner"));
        for (const auto& [time, point] : c.timeline) {
            StepTo(time);
            EXPECT_EQ(Followed(), point) << "at " << time << " s";
            EXPECT_FALSE(Active("PlayButton"));
        }
        // The two looks, 0.05 s before and after, pin the end to a window of a tenth of a second.
        StepTo(c.end - 0.05);
        EXPECT_TRUE(Active("IntroCamera"));
        StepTo(c.end + 0.05);
        EXPECT_FALSE(Active("IntroCamera"));
        EXPECT_FALSE(Active("Banner"));
        EXPECT_FALSE(Active("Intro/P0"));
        EXPECT_TRUE(Active("PlayButton"));
        EXPECT_TRUE(Active("Goal")) << "objective 0 is armed";
        EXPECT_TRUE(skyline::ObjectiveHandler::instance->Started);
        EXPECT_EQ((*world)->Find("Intro")->GetComponent<skyline::LevelIntro>(), nullptr) << "one flight per load";
    }
}

TEST_F(LevelIntroTest, EachPointGivesTheCameraItsRotationWhenDontRotateIsSet) {
    Start({1, 1}, 0);
    // Just past the first delay P1 has taken over, so its 40 degrees are expected rather than the
    // 0 of P0.
    StepTo(1.02);
    EXPECT_NEAR((*world)->Find("IntroCamera")->GetTransform().EulerAngles().y, 40.0f, 1.0f);
}

TEST_F(LevelIntroTest, AnIntroWithoutPointsEndsAtOnce) {
    Start({}, 8);
    world->Step(1);
    EXPECT_TRUE(Active("PlayButton"));
    EXPECT_TRUE(skyline::ObjectiveHandler::instance->Started);
    EXPECT_TRUE(Active("Goal"));

    // Switched on with the scene, it ends before the tracker's first frame; the chain stays armed.
    nlohmann::json scene = IntroScene({}, 8);
    // Index 4 is the intro, after the button, banner, goal and camera.
    scene["objects"][4]["active"] = true;
    world = std::make_unique<TestWorld>();
    world->LoadSceneJson(scene);
    world->Step(2);
    EXPECT_TRUE(Active("PlayButton"));
    EXPECT_TRUE(skyline::ObjectiveHandler::instance->Started);
    EXPECT_TRUE(Active("Goal"));
}

}  // namespace
}  // namespace sky::test
