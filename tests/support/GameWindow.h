#pragma once
// The game as the app runs it, drawn in a real window (gui tests, run under Xvfb): an engine over the
// project's settings with the game's types registered, a window with vsync off and the renderer attached,
// and on request the UI's drawer. Check Ok() after constructing (a failure was already reported to the test).
// Capture() runs one frame with a screenshot request and decodes it; the screenshot stays in the temporary
// folder for a look by eye. Teardown runs in the order GL needs: the scene's objects and the drawers first,
// the engine next, the window (its GL context) last.
//
//   std::optional<GameWindow> game;
//   game.emplace(GameWindow::Options{.drawUi = true});
//   ASSERT_TRUE(game->Ok() && game->LoadScene("MainPlayScene"));
//   const Picture picture = game->Capture("MainPlayScene_hero.png");

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "support/Picture.h"

namespace sky::test {

class GameWindow {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool drawUi = false;  ///< the canvases are drawn too
    };

    explicit GameWindow(Options options);
    GameWindow() : GameWindow(Options{}) {}
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool Ok() const { return m_engine != nullptr; }
    World& GetWorld() { return m_engine->GetWorld(); }
    /// Loads a scene by build-list name, index or path; false after reporting the error to the test.
    bool LoadScene(const std::string& scene);
    /// Runs `count` frames of 1/60 s.
    void RunFrames(int count);
    /// Runs one frame with a screenshot into the temporary folder as `fileName` and decodes it.
    Picture Capture(const std::string& fileName);

private:
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Engine> m_engine;
    bool m_drawsUi = false;
};

}  // namespace sky::test
