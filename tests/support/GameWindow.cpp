/*
 * Starts the engine behind a test window and steps it in fixed frames. The constructor stops at
 * the first failure and leaves m_engine null. Loading, running and capturing all reach through
 * m_engine, so they need a window whose Ok() is true.
 */
#include "support/GameWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "GameTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiSystem.h"
#include "support/GuiWindow.h"
#include "support/TestWorld.h"

namespace sky::test {

GameWindow::GameWindow(Options options) {
    skyline::RegisterGameTypes(TypeRegistry::Instance());
    m_window = OpenTestWindow(options.width, options.height);
    if (!m_window)
        return;
    std::string error;
    EngineOptions engine;
    engine.projectRoot = SourceDir();
    m_engine = Engine::Create(engine, error);
    if (!m_engine) {
        ADD_FAILURE() << error;
        return;
    }
    GetWorld().System<RenderSystem>().AttachWindow(*m_window);
    if (options.drawUi)
        GetWorld().System<UiSystem>().AttachRenderer(GetWorld().System<RenderSystem>(), *m_window);
    // Set only once the drawer is attached, so the destructor never detaches one after an early
    // return.
    m_drawsUi = options.drawUi;
}

GameWindow::~GameWindow() {
    // Construction may have stopped before the engine existed, and GetWorld() dereferences it.
    if (m_engine) {
        GetWorld().DestroyAllNow();
        if (m_drawsUi)
            GetWorld().System<UiSystem>().DetachRenderer();
        GetWorld().System<RenderSystem>().DetachWindow();
    }
    m_engine.reset();
    m_window.reset();
}

bool GameWindow::LoadScene(const std::string& scene) {
    std::string error;
    if (m_engine->LoadScene(scene, error))
        return true;
    ADD_FAILURE() << error;
    return false;
}

void GameWindow::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        GetWorld().RunFrame(1.0f / 60.0f);
}

Picture GameWindow::Capture(const std::string& fileName) {
    const std::string path = (std::filesystem::temp_directory_path() / fileName).string();
    // The request must come before the frame that fulfils it, and the file is read only after that
    // frame has run.
    GetWorld().System<RenderSystem>().RequestScreenshot(path);
    RunFrames(1);
    return Picture::Read(path);
}

}  // namespace sky::test
