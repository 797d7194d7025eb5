// Drawing into a real window (run under Xvfb): what the camera shows lands on the screen, and screenshots
// are PNGs of the presented frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/CityFixture.h"
#include "support/Picture.h"

namespace sky {
namespace {

using test::Picture;
using test::ReadPng;

class RenderWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        RegisterRenderTypes(TypeRegistry::Instance());
        GraphicsSettings graphics;
        graphics.width = kWidth;
        graphics.height = kHeight;
        graphics.vsync = false;
        std::string error;
        m_window = Window::Create(graphics, error);
        ASSERT_NE(m_window, nullptr) << error;
        ProjectSettings settings;
        std::string parseError;
        ASSERT_TRUE(settings.Parse({{"graphics", {{"width", kWidth}, {"height", kHeight}, {"vsync", false}}}},
                                   "test settings", parseError))
            << parseError;
        m_world = std::make_unique<World>(settings, WorldOptions{});
        Render().AttachWindow(*m_window);
        m_screenshot =
            (std::filesystem::temp_directory_path() /
             ("render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              ".png"))
                .string();
    }

    void TearDown() override {
        m_world.reset();  // GL objects go while the context still exists
        m_window.reset();
        std::remove(m_screenshot.c_str());
    }

    RenderSystem& Render() { return m_world->System<RenderSystem>(); }

    /// Runs one frame with a screenshot request and decodes it.
    Picture Capture() {
        Render().RequestScreenshot(m_screenshot);
        m_world->RunFrame(1.0f / 60.0f);
        return ReadPng(m_screenshot);
    }

    std::unique_ptr<Window> m_window;
    std::unique_ptr<World> m_world;
    std::string m_screenshot;
};

TEST_F(RenderWindowTest, RedBoxInFrontOfTheCameraFillsTheScreenCentre) {
    test::CityFixture::AddMainCamera(*m_world, {0.0f, 0.0f, -5.0f}, Vector3::Zero());
    GameObject& box = m_world->CreateObject("Box");
    auto red = std::make_shared<Material>("red");
    red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    box.AddComponent<MeshRenderer>().SetMaterial(red);

    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const uint8_t* centre = picture.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 60) << "red " << int(centre[0]) << " green " << int(centre[1]) << " blue "
                             << int(centre[2]);
    EXPECT_LT(centre[1], 20);
    EXPECT_LT(centre[2], 20);
    // Above the box is the sky: blue over red.
    const uint8_t* sky = picture.At(kWidth / 2, 5);
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_GE(Render().DrawCallsLastFrame(), 2);  // the sky and the box batch, at least
}

TEST_F(RenderWindowTest, BoxMovedAsideLeavesTheCentreToTheSky) {
    test::CityFixture::AddMainCamera(*m_world, {0.0f, 0.0f, -5.0f}, Vector3::Zero());
    GameObject& box = m_world->CreateObject("Box");
    auto red = std::make_shared<Material>("red");
    red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    box.AddComponent<MeshRenderer>().SetMaterial(red);
    box.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});

    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    const uint8_t* centre = picture.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[2], centre[0]);
    // The box is right of centre where the camera's projection puts it.
    const Vector3 onScreen = Camera::Main(*m_world)->WorldToScreenPoint({3.0f, 0.0f, 0.0f});
    const uint8_t* boxPixel =
        picture.At(static_cast<int>(onScreen.x), kHeight - 1 - static_cast<int>(onScreen.y));
    EXPECT_GT(boxPixel[0], 60);
    EXPECT_LT(boxPixel[1], 20);
}

TEST_F(RenderWindowTest, CameraInsideABoxSeesOutThroughItsCulledBackFaces) {
    test::CityFixture::AddMainCamera(*m_world, Vector3::Zero(), {0.0f, 0.0f, 10.0f});
    GameObject& box = m_world->CreateObject("Box");
    box.GetTransform().SetLocalScale(Vector3::One() * 4.0f);
    auto red = std::make_shared<Material>("red");
    red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    box.AddComponent<MeshRenderer>().SetMaterial(red);

    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    const uint8_t* centre = picture.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[2], centre[0]) << "red " << int(centre[0]) << " blue " << int(centre[2]);
}

TEST_F(RenderWindowTest, OverlaysRunAfterTheSceneInOrderEveryFrame) {
    test::CityFixture::AddMainCamera(*m_world, {0.0f, 0.0f, -5.0f}, Vector3::Zero());
    std::vector<std::string> calls;
    Render().AddOverlay([&calls] { calls.push_back("ui"); }, 10);
    const int debug = Render().AddOverlay([&calls] { calls.push_back("debug"); }, 0);
    m_world->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"debug", "ui"}));
    Render().RemoveOverlay(debug);
    m_world->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"debug", "ui", "ui"}));
}

TEST_F(RenderWindowTest, CityDrawsInFewCallsAndScreenshotsAsPng) {
    test::CityFixture::Build(*m_world, {});
    const Picture picture = Capture();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    EXPECT_LT(Render().DrawCallsLastFrame(), 40);
    // Keep a copy for people to look at when asked to.
    if (const char* keep = std::getenv("SKY_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(m_screenshot, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace sky
