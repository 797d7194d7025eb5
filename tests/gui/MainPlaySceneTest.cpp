// The play scene drawn in a real window (run under Xvfb): the hero's view down the street and a view over the
// city. The pictures are kept in the temporary folder (MainPlayScene_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "cameras/PlayerCamera.h"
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
        skyline::RegisterGameTypes(TypeRegistry::Instance());
        EngineOptions options;
        options.projectRoot = SKY_SOURCE_DIR;
        std::string error;
        m_engine = Engine::Create(options, error);
        ASSERT_NE(m_engine, nullptr) << error;
        GraphicsSettings graphics;
        graphics.vsync = false;
        m_window = Window::Create(graphics, error);
        ASSERT_NE(m_window, nullptr) << error;
        World().System<RenderSystem>().AttachWindow(*m_window);
        ASSERT_TRUE(m_engine->LoadScene("MainPlayScene", error)) << error;
        for (int i = 0; i < 30; ++i)
            World().RunFrame(1.0f / 60.0f);
    }

    void TearDown() override {
        if (m_engine)
            World().System<RenderSystem>().DetachWindow();
        m_engine.reset();
        m_window.reset();
    }

    sky::World& World() { return m_engine->GetWorld(); }

    Picture Capture(const std::string& name) {
        const std::string path = (std::filesystem::temp_directory_path() / ("MainPlayScene_" + name + ".png")).string();
        World().System<RenderSystem>().RequestScreenshot(path);
        World().RunFrame(1.0f / 60.0f);
        return Picture::Read(path);
    }

    std::unique_ptr<Window> m_window;
    std::unique_ptr<Engine> m_engine;
};

TEST_F(MainPlaySceneTest, TheStartViewShowsTheHeroBeforeTheWallHeFaces) {
    const Picture picture = Capture("hero");
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const Vector3 chest = World().Find("Hero")->GetTransform().Position() + Vector3{0.0f, 1.0f, 0.0f};
    const Vector3 onScreen = Camera::Main(World())->WorldToScreenPoint(chest, 1280.0f, 720.0f);
    const uint8_t* hero = picture.At(static_cast<int>(onScreen.x), 719 - static_cast<int>(onScreen.y));
    EXPECT_GT(hero[0], hero[1] + 30) << "the placeholder hero is red";
    EXPECT_GT(hero[0], hero[2] + 30);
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
