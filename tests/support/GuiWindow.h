#pragma once
// A real window and a world drawing into it, for the gui tests (run under Xvfb): the render types are
// registered, the window has the given size with vsync off, and Capture() runs one frame and decodes its
// screenshot. The world goes before the window, while the GL context still exists.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "support/Picture.h"

namespace sky::test {

/// A window of `width` × `height` with vsync off, for pictures; null after reporting the failure to the test.
std::unique_ptr<Window> OpenTestWindow(int width, int height);

class GuiWindow {
public:
    /// Opens the window; check Ok() (a failed test already says why).
    GuiWindow(int width, int height);
    ~GuiWindow();

    bool Ok() const { return m_world != nullptr; }
    Window& GetWindow() { return *m_window; }
    World& GetWorld() { return *m_world; }
    /// Runs one frame with a screenshot request and decodes the PNG (named after the running test).
    Picture Capture();
    /// Where Capture() writes the screenshot.
    const std::string& ScreenshotPath() const { return m_screenshot; }

private:
    std::unique_ptr<Window> m_window;
    std::unique_ptr<World> m_world;
    std::string m_screenshot;
};

/// A test fixture with a 640 × 360 GuiWindow open for each test. SDL's video stays up for the whole
/// program, so the GL driver stays loaded between windows (and its own allocations stay attributable for
/// the leak checker).
class GuiWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override { m_gui.reset(); }

    RenderSystem& Render() { return m_gui->GetWorld().System<RenderSystem>(); }

    std::optional<GuiWindow> m_gui;
};

}  // namespace sky::test
