// Fullscreen in a real window (run under Xvfb, whose display is larger than the test window and has no
// window manager): the whole display is drawn, the 3D scene's own picture follows the new size, and the window
// comes back at its size.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "support/CityFixture.h"
#include "support/GuiWindow.h"
#include "support/Picture.h"

namespace sky {
namespace {

using test::Picture;

class FullscreenTest : public test::GuiWindowTest {
protected:
    static constexpr Color kBackground{0.0f, 0.8f, 0.0f, 1.0f};

    void SetUp() override {
        GuiWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject& camera =
            test::CityFixture::AddMainCamera(m_gui->GetWorld(), {0.0f, 0.0f, -5.0f}, Vector3::Zero());
        camera.GetComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
        camera.GetComponent<Camera>()->SetBackgroundColor(kBackground);
        ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_gui->GetWindow().SdlWindow()), &m_display), 0);
        ASSERT_GT(m_display.w, kWidth) << "run under a display larger than the test window";
    }

    /// Whether every corner and the centre of the picture show the camera's background (what lies outside
    /// the window's real surface reads back as anything but).
    static bool DrawnEverywhere(const Picture& picture) {
        const int right = picture.width - 1;
        const int bottom = picture.height - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom},
                                   {picture.width / 2, picture.height / 2}}) {
            const uint8_t* p = picture.At(x, y);
            if (p[0] > 20 || p[1] < 150 || p[2] > 20) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]);
                return false;
            }
        }
        return true;
    }

    SDL_Rect m_display{};
};

TEST_F(FullscreenTest, TheWholeDisplayIsDrawnAtEveryRenderScaleAndTheWindowComesBackAtItsSize) {
    Window& window = m_gui->GetWindow();
    for (const float scale : {0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        Render().SetRenderScale(scale);
        window.SetFullscreen(true);
        ASSERT_TRUE(window.IsFullscreen());
        EXPECT_EQ(window.DrawableWidth(), m_display.w);
        EXPECT_EQ(window.DrawableHeight(), m_display.h);
        // Software GL on this display takes a surface's new, larger size from the frame after the first
        // one drawn at it (the first fills the old size's corner); the game draws on, so one frame settles it.
        m_gui->GetWorld().RunFrame(1.0f / 60.0f);
        const Picture full = m_gui->Capture();
        ASSERT_EQ(full.width, m_display.w);
        ASSERT_EQ(full.height, m_display.h);
        EXPECT_TRUE(DrawnEverywhere(full));
        EXPECT_EQ(Render().SceneWidth(), static_cast<int>(m_display.w * scale)) << "the scene's own picture too";

        window.SetFullscreen(false);
        EXPECT_FALSE(window.IsFullscreen());
        const Picture windowed = m_gui->Capture();
        ASSERT_EQ(windowed.width, kWidth);
        ASSERT_EQ(windowed.height, kHeight);
        EXPECT_TRUE(DrawnEverywhere(windowed));
    }
}

}  // namespace
}  // namespace sky
