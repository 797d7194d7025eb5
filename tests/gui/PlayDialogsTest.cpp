// The play scene's dialogs drawn in a real window (run under Xvfb) over a level in play: each comes up as a
// dark rounded panel over the dimmed street, its title in its colour, its first button in the accent colour
// with the focus ring round it. The pictures are kept in the temporary folder (PlayDialog_*.png) for a look
// by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/scene/World.h"
#include "support/GameWindow.h"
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
        m_game.emplace(test::GameWindow::Options{.drawUi = true});
        ASSERT_TRUE(m_game->Ok() && m_game->LoadScene("MainPlayScene"));
        m_game->RunFrames(1);
        World().Find("Levels/Level00/Intro")->SendMessage("EndIt");
        m_game->RunFrames(1);
        skyline::GameManager::instance->StartGame();
        m_game->RunFrames(30);
    }

    void TearDown() override {
        m_game.reset();
        PreferenceStore::InstallDefault(nullptr);
        skyline::GlobalScripts::CurrLevelIndex = 0;
    }

    sky::World& World() { return m_game->GetWorld(); }
    Picture Capture(const std::string& name) { return m_game->Capture("PlayDialog_" + name + ".png"); }

    std::optional<test::GameWindow> m_game;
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
