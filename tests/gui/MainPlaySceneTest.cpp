// The play scene drawn in a real window (run under Xvfb): the hero's view down the street and a view over the
// city. The pictures are kept in the temporary folder (MainPlayScene_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "cameras/PlayerCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "support/GameWindow.h"
#include "support/Picture.h"

namespace sky {
namespace {

using test::Picture;

/// Colours in the picture, each channel cut to 16 levels: a flat or broken picture has very few.
size_t DistinctColours(const Picture& picture) {
    std::set<int> colours;
    for (int y = 0; y < picture.height; y += 4) {
        for (int x = 0; x < picture.width; x += 4) {
            const uint8_t* p = picture.At(x, y);
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    }
    return colours.size();
}

class MainPlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_game.emplace();
        ASSERT_TRUE(m_game->Ok() && m_game->LoadScene("MainPlayScene"));
        // The first mission's tour and the level's intro flight draw over the hero's camera: end both, as the
        // skip button and the end of the flight do.
        World().Find("Mission")->SendMessage("Skip");
        World().Find("Levels/Level00/Intro")->SendMessage("EndIt");
        m_game->RunFrames(30);
    }

    void TearDown() override { m_game.reset(); }

    sky::World& World() { return m_game->GetWorld(); }
    Picture Capture(const std::string& name) { return m_game->Capture("MainPlayScene_" + name + ".png"); }

    std::optional<test::GameWindow> m_game;
};

TEST_F(MainPlaySceneTest, TheStartViewShowsTheHeroBeforeTheWallHeFaces) {
    const Picture picture = Capture("hero");
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // Around the hero's hips on screen: the teal panels of his suit and his amber gloves.
    const Vector3 hips = World().Find("Hero")->GetTransform().Position() + Vector3{0.0f, 0.9f, 0.0f};
    const Vector3 onScreen = Camera::Main(World())->WorldToScreenPoint(hips, 1280.0f, 720.0f);
    const ScreenRect around{onScreen.x - 100.0f, 719.0f - onScreen.y - 150.0f, 200.0f, 300.0f};
    const int teal = picture.Count(around, 0, [](const uint8_t* p) { return p[1] > p[0] + 60 && p[2] > p[0] + 60; });
    const int amber = picture.Count(around, 0, [](const uint8_t* p) { return p[0] > 150 && p[2] < p[0] / 3; });
    EXPECT_GT(teal, 200) << "the hero's teal panels";
    EXPECT_GT(amber, 200) << "the hero's amber gloves";
    EXPECT_GT(DistinctColours(picture), 5u);
    EXPECT_GE(World().System<RenderSystem>().DrawCallsLastFrame(), 5);
}

TEST_F(MainPlaySceneTest, FromAboveTheCityShowsVariedBuildingsAndSky) {
    Transform& camera = Camera::Main(World())->GetTransform();
    camera.GetGameObject().GetComponent<skyline::PlayerCamera>()->SetEnabled(false);  // it follows the hero
    camera.SetPosition({-150.0f, 120.0f, -190.0f});
    camera.LookAt({20.0f, 0.0f, 20.0f});
    const Picture picture = Capture("overview");
    ASSERT_EQ(picture.width, 1280);
    EXPECT_GT(DistinctColours(picture), 40u);
    const uint8_t* sky = picture.At(picture.width / 2, 4);
    EXPECT_GT(sky[2], sky[0]) << "the top of the picture is sky: blue over red";
    const uint8_t* ground = picture.At(picture.width / 2, picture.height - 4);
    EXPECT_FALSE(ground[0] == sky[0] && ground[1] == sky[1] && ground[2] == sky[2]);
}

}  // namespace
}  // namespace sky
