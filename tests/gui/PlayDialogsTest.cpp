// The play scene's dialogs drawn in a real window (run under Xvfb) over a level in play: each comes up as a
// dark rounded panel over the dimmed street, its title in its colour, its first button in the accent colour
// with the focus ring round it. The pictures are kept in the temporary folder (PlayDialog_*.png) for a look
// by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "platform/Engine.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"
#include "support/Picture.h"

namespace sky {
namespace {

using test::Picture;

bool Near(const uint8_t* p, int r, int g, int b, int tolerance = 40) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

class PlayDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::InstallDefault(std::make_unique<PreferenceStore>());
        PreferenceStore::Default().SetInt(skyline::PreferenceKeys::CurrentMission, 0);  // no tour
        skyline::GlobalScripts::CurrLevelIndex = 0;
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
        World().System<UiSystem>().AttachRenderer(World().System<RenderSystem>(), *m_window);
        ASSERT_TRUE(m_engine->LoadScene("MainPlayScene", error)) << error;
        World().RunFrame(1.0f / 60.0f);
        World().Find("Levels/Level00/Intro")->SendMessage("EndIt");
        World().RunFrame(1.0f / 60.0f);
        skyline::GameManager::instance->StartGame();
        for (int i = 0; i < 30; ++i)
            World().RunFrame(1.0f / 60.0f);
    }

    void TearDown() override {
        if (m_engine) {
            World().DestroyAllNow();
            World().System<UiSystem>().DetachRenderer();
            World().System<RenderSystem>().DetachWindow();
        }
        m_engine.reset();
        m_window.reset();
        PreferenceStore::InstallDefault(nullptr);
        skyline::GlobalScripts::CurrLevelIndex = 0;
    }

    sky::World& World() { return m_engine->GetWorld(); }

    Picture Capture(const std::string& name) {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("PlayDialog_" + name + ".png")).string();
        World().System<RenderSystem>().RequestScreenshot(path);
        World().RunFrame(1.0f / 60.0f);
        return Picture::Read(path);
    }

    std::unique_ptr<Window> m_window;
    std::unique_ptr<Engine> m_engine;
};

TEST_F(PlayDialogsTest, EachDialogIsAPanelWithItsTitleAndItsFirstButtonInFocus) {
    struct Case {
        const char* name;
        void (*open)();
        int titleR, titleG, titleB;  // the title's colour
    };
    const Case cases[] = {
        {"success", [] { skyline::GameManager::instance->OnSuccess(); }, 255, 189, 51},
        {"failure", [] { skyline::GameManager::instance->OnFail(); }, 217, 61, 51},
        {"pause", [] { skyline::GameManager::instance->OnTapPause(); }, 0, 0, 0},
    };
    bool fresh = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        c.open();
        World().RunFrame(1.0f / 60.0f);
        const Picture picture = Capture(c.name);
        ASSERT_GT(picture.width, 0);
        const float scale = static_cast<float>(picture.height) / 720.0f;
        // The panel: 620 x 400 units in the middle of the screen.
        const ScreenRect panel{(picture.width - 620 * scale) / 2, (picture.height - 400 * scale) / 2,
                               620 * scale, 400 * scale};
        const int area = static_cast<int>(panel.width * panel.height);
        const int dark = picture.Count(panel, 4, [](const uint8_t* p) { return p[0] + p[1] + p[2] < 150; });
        EXPECT_GT(dark, area / 3) << "a dark panel in the middle";
        const int amber = picture.Count(panel, 0, [](const uint8_t* p) { return Near(p, 255, 173, 66, 30); });
        EXPECT_GT(amber, 50) << "the focus ring round the first button";
        // The accent's teal, in its focused (brighter) shade: green and blue high, red low.
        const int teal =
            picture.Count(panel, 0, [](const uint8_t* p) { return p[0] < 120 && p[1] > 150 && p[2] > 140; });
        EXPECT_GT(teal, 2000) << "the first button in the accent colour";
        if (c.titleR + c.titleG + c.titleB > 0) {
            const int title = picture.Count(
                panel, 0, [&](const uint8_t* p) { return Near(p, c.titleR, c.titleG, c.titleB, 45); });
            EXPECT_GT(title, 200) << "the title in its colour";
        }
    }
}

}  // namespace
}  // namespace sky
