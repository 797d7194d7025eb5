#pragma once
// A real window and a world drawing into it, for the gui tests (run under Xvfb): the render types are
// registered, the window has the given size with vsync off, and Capture() runs one frame and decodes its
// screenshot. The world goes before the window, while the GL context still exists.

#include <memory>
#include <string>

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

}  // namespace sky::test
