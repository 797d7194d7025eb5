/*
 * Opens vsync-free windows for gui tests and pairs one with a World built from minimal settings,
 * without a project on disk. GuiWindow leaves its world unset if the window or the settings fail,
 * and Capture needs that world. GuiWindowTest makes a new GuiWindow before each test.
 */
#include "support/GuiWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/EngineTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace sky::test {

std::unique_ptr<Window> OpenTestWindow(int width, int height) {
    GraphicsSettings graphics;
    graphics.width = width;
    graphics.height = height;
    graphics.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(graphics, error);
    // ADD_FAILURE does not stop the test, so callers must check for null.
    if (!window)
        ADD_FAILURE() << error;
    return window;
}

GuiWindow::GuiWindow(int width, int height) {
    RegisterEngineTypes(TypeRegistry::Instance());
    m_window = OpenTestWindow(width, height);
    if (!m_window)
        return;
    std::string error;
    ProjectSettings settings;
    if (!settings.Parse({{"graphics", {{"width", width}, {"height", height}, {"vsync", false}}}},
                        "test settings", error)) {
        ADD_FAILURE() << error;
        return;
    }
    m_world = std::make_unique<World>(settings, WorldOptions{});
    m_world->System<RenderSystem>().AttachWindow(*m_window);
    // GoogleTest has a current test only while one is running, so a GuiWindow must be constructed
    // inside a test. Suite and test name together keep the screenshots of different tests apart.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_screenshot = (std::filesystem::temp_directory_path() /
                    (std::string(test->test_suite_name()) + "_" + test->name() + ".png"))
                       .string();
}

GuiWindow::~GuiWindow() {
    // SKY_KEEP_SCREENSHOTS=<folder> keeps the last screenshot of every test for people to look at.
    std::error_code error;
    if (const char* keep = std::getenv("SKY_KEEP_SCREENSHOTS");
        keep && std::filesystem::exists(m_screenshot, error)) {
        // The error_code overload keeps a failed copy from throwing out of the destructor.
        std::filesystem::copy_file(
            m_screenshot, std::filesystem::path(keep) / std::filesystem::path(m_screenshot).filename(),
            std::filesystem::copy_options::overwrite_existing, error);
    }
    // The world goes first because its renderer is attached to the window.
    m_world.reset();
    m_window.reset();
    std::remove(m_screenshot.c_str());
}

Picture GuiWindow::Capture() {
    m_world->System<RenderSystem>().RequestScreenshot(m_screenshot);
    m_world->RunFrame(1.0f / 60.0f);
    return Picture::Read(m_screenshot);
}

void GuiWindowTest::SetUpTestSuite() {
    // SDL counts video initialisations, so this one, made once per process, keeps video running
    // while the tests' windows come and go.
    static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoHeld;
}

void GuiWindowTest::SetUp() {
    m_gui.emplace(kWidth, kHeight);
    // A fatal failure in SetUp makes GoogleTest skip the test body.
    ASSERT_TRUE(m_gui->Ok());
}

}  // namespace sky::test
