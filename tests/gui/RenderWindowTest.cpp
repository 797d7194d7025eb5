// Drawing into a real window (run under Xvfb): what the camera shows lands on the screen, and screenshots
// are PNGs of the presented frame.

#include <gtest/gtest.h>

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
#include "support/GuiWindow.h"
#include "support/Picture.h"

namespace sky {
namespace {

using test::Picture;

class RenderWindowTest : public test::GuiWindowTest {
protected:
    void SetUp() override {
        GuiWindowTest::SetUp();
        if (!HasFatalFailure())
            m_world = &m_gui->GetWorld();
    }

    Picture Capture() { return m_gui->Capture(); }

    World* m_world = nullptr;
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
        std::filesystem::copy_file(m_gui->ScreenshotPath(), keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

/// Light-to-dark and dark-to-light changes over `count` pixels from (x, y) in steps of (dx, dy).
int Edges(const Picture& picture, int x, int y, int dx, int dy, int count) {
    auto bright = [&](int i) {
        const uint8_t* p = picture.At(x + dx * i, y + dy * i);
        return p[0] + p[1] + p[2] > 3 * 110;
    };
    int edges = 0;
    for (int i = 1; i < count; ++i)
        edges += bright(i) != bright(i - 1) ? 1 : 0;
    return edges;
}

TEST_F(RenderWindowTest, AFacadeMaterialDrawsAWindowGridAndAPlainOneDoesNot) {
    // Two pale towers side by side, 14 m wide and 30 m tall; only the left one's material asks for windows.
    test::CityFixture::AddMainCamera(*m_world, {0.0f, 15.0f, -30.0f}, {0.0f, 15.0f, 0.0f});
    auto facade = std::make_shared<Material>("facade");
    facade->SetColor({0.9f, 0.88f, 0.84f, 1.0f});
    auto plain = std::make_shared<Material>("plain");
    plain->CopyPropertiesFrom(*facade);
    facade->SetFloat("windowFloorHeight", 3.3f);
    for (const auto& [x, material] : {std::pair{-8.0f, facade}, std::pair{8.0f, plain}}) {
        GameObject& tower = m_world->CreateObject("Tower");
        tower.GetTransform().SetPosition({x, 15.0f, 5.0f});
        tower.GetTransform().SetLocalScale({14.0f, 30.0f, 10.0f});
        tower.AddComponent<MeshRenderer>().SetMaterial(material);
    }
    const Picture picture = Capture();
    const int row = kHeight / 2;
    // Five panes across the left face: a light-dark-light change for each.
    const int span = kWidth / 2 - kWidth / 8 - kWidth / 16;
    EXPECT_GE(Edges(picture, kWidth / 8, row, 1, 0, span), 8);
    EXPECT_EQ(Edges(picture, kWidth / 2 + kWidth / 16, row, 1, 0, span), 0);
}

TEST_F(RenderWindowTest, AStripedMaterialLeavesItsGapsUndrawn) {
    // A white slab 8 m long seen from above over a black floor, painted in stripes of a metre: the floor
    // shows through every other one.
    test::CityFixture::AddMainCamera(*m_world, {0.0f, 8.0f, -0.01f}, Vector3::Zero());
    auto black = std::make_shared<Material>("floor");
    black->SetColor(Color::Black());
    GameObject& floor = m_world->CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.6f, 0.0f});
    floor.GetTransform().SetLocalScale({20.0f, 1.0f, 20.0f});
    floor.AddComponent<MeshRenderer>().SetMaterial(black);
    auto paint = std::make_shared<Material>("paint");
    paint->SetColor(Color::White());
    paint->SetFloat("stripePeriod", 1.0f);
    GameObject& slab = m_world->CreateObject("Crossing");
    slab.GetTransform().SetLocalScale({2.0f, 0.02f, 8.0f});
    slab.AddComponent<MeshRenderer>().SetMaterial(paint);
    const Picture picture = Capture();
    // The slab's length runs up the screen: count along the middle column (eight stripes, or as many as the
    // view holds, each with two edges).
    EXPECT_GE(Edges(picture, kWidth / 2, 0, 0, 1, kHeight), 12);
}

}  // namespace
}  // namespace sky
