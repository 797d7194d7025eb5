// The 3D scene's own picture (run under Xvfb): a render scale below 100 % draws the scene smaller and scales
// it up onto the window while the overlays keep the window's resolution, and multisampling changes from one
// frame to the next without reopening the window.

#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "support/CityFixture.h"
#include "support/GuiWindow.h"
#include "support/Picture.h"

namespace sky {
namespace {

using test::Picture;

class SceneTargetTest : public test::GuiWindowTest {
protected:
    // A red square turned 45 degrees on a black background: a picture that is all hard diagonal edges.
    void SetUp() override {
        GuiWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        World& world = m_gui->GetWorld();
        GameObject& camera = test::CityFixture::AddMainCamera(world, {0.0f, 0.0f, -5.0f}, Vector3::Zero());
        camera.GetComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
        camera.GetComponent<Camera>()->SetBackgroundColor(Color::Black());
        GameObject& box = world.CreateObject("Box");
        box.GetTransform().SetLocalScale(Vector3::One() * 2.0f);
        box.GetTransform().SetRotation(Quaternion::Euler({0.0f, 0.0f, 45.0f}));
        auto red = std::make_shared<Material>("red");
        red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        box.AddComponent<MeshRenderer>().SetMaterial(red);
    }

    /// Pixels part way between the background and the square's face: the blend of a smoothed edge. A hard
    /// edge has none (a flat face shades evenly).
    static int BlendedEdgePixels(const Picture& picture) {
        const int face = picture.At(kWidth / 2, kHeight / 2)[0];
        EXPECT_GT(face, 60) << "the square covers the centre";
        return picture.Count({0, 0, kWidth, kHeight}, 0,
                             [face](const uint8_t* p) { return p[0] > face / 5 && p[0] < face * 4 / 5; });
    }
};

TEST_F(SceneTargetTest, AHalfRenderScaleDrawsTheSceneAtHalfSizeAndTheOverlaysAtFullSize) {
    const Picture full = m_gui->Capture();
    ASSERT_EQ(full.width, kWidth);
    EXPECT_EQ(BlendedEdgePixels(full), 0) << "full scale, no multisampling: hard edges";

    // An overlay that paints one column of the window green, at x = 100.
    Render().AddOverlay([] {
        glEnable(GL_SCISSOR_TEST);
        glScissor(100, 0, 1, kHeight);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    Render().SetRenderScale(0.5f);
    EXPECT_EQ(Render().SceneWidth(), kWidth / 2);
    EXPECT_EQ(Render().SceneHeight(), kHeight / 2);
    const Picture half = m_gui->Capture();
    ASSERT_EQ(half.width, kWidth) << "the picture on screen keeps the window's size";
    ASSERT_EQ(half.height, kHeight);
    EXPECT_GT(BlendedEdgePixels(half), 200) << "each scene pixel spread over two: the edges blur";
    const int row = kHeight / 4;
    EXPECT_EQ(half.At(100, row)[1], 255) << "the overlay's column";
    EXPECT_LT(half.At(99, row)[1], 40) << "the overlay is drawn at the window's resolution, one pixel wide";
    EXPECT_LT(half.At(101, row)[1], 40);

    for (const float outside : {0.1f, 3.0f}) {
        Render().SetRenderScale(outside);
        EXPECT_GE(Render().RenderScale(), 0.5f) << outside;
        EXPECT_LE(Render().RenderScale(), 1.0f) << outside;
    }
    Render().SetRenderScale(1.0f);
    EXPECT_EQ(BlendedEdgePixels(m_gui->Capture()), 0) << "back to full scale";
}

TEST_F(SceneTargetTest, MultisamplingChangesOnTheNextFrameAndSmoothsTheEdges) {
    RenderSystem::Quality quality = Render().ConfiguredQuality();
    quality.msaa = 4;
    Render().SetQuality(quality);
    const Picture smooth = m_gui->Capture();
    ASSERT_GT(Render().SceneSamplesLastFrame(), 0) << "this driver offers multisampled framebuffers";
    EXPECT_GT(BlendedEdgePixels(smooth), 200) << "edge pixels partly covered blend";

    // With a render scale too: resolved at the scene's size, then scaled.
    Render().SetRenderScale(0.5f);
    const Picture scaled = m_gui->Capture();
    ASSERT_EQ(scaled.width, kWidth);
    EXPECT_GT(BlendedEdgePixels(scaled), 200);
    EXPECT_GT(Render().SceneSamplesLastFrame(), 0);

    quality.msaa = 0;
    Render().SetQuality(quality);
    Render().SetRenderScale(1.0f);
    EXPECT_EQ(BlendedEdgePixels(m_gui->Capture()), 0) << "hard edges again";
    EXPECT_EQ(Render().SceneSamplesLastFrame(), 0);
}

}  // namespace
}  // namespace sky
