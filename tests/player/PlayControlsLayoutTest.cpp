// The screen a player sees in play, laid out by the real UI system at 1280 × 720: no button, stick, map, bar or
// panel covers another, in either control mode, in every scene that carries the on-screen controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/input/OnScreenTouchPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "vehicles/GameControl.h"

namespace sky::test {
namespace {

/// A control on screen: what it is and where the UI system placed it this frame.
struct PlacedControl {
    std::string path;
    ScreenRect rect;
};

/// Something drawn or touched on its own: its children (a label, a bar's fill) lie inside it by design.
bool IsWidget(const GameObject& object) {
    return object.GetComponent<RectTransform>() &&
           (object.GetComponent<Image>() || object.GetComponent<Text>() || object.GetComponent<Button>() ||
            object.GetComponent<OnScreenButton>() || object.GetComponent<OnScreenStick>() ||
            object.GetComponent<Minimap>());
}

void CollectShown(const Transform& parent, std::vector<PlacedControl>& out) {
    for (const Transform* child : parent.Children()) {
        const GameObject& object = child->GetGameObject();
        // The camera pad is the bare right half of the screen, under the buttons by design; bars that follow a
        // creature over the world go wherever it goes.
        if (!object.ActiveInHierarchy() || object.GetComponent<OnScreenTouchPad>() ||
            object.GetComponent<ScreenFollower>())
            continue;
        if (IsWidget(object))
            out.push_back({object.Path(), object.GetComponent<RectTransform>()->ScreenRectangle()});
        else
            CollectShown(*child, out);
    }
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class PlayControlsLayoutTest : public testing::TestWithParam<std::tuple<const char*, skyline::ControlMode>> {
protected:
    void TearDown() override { skyline::GameControl::SetRequestedMode(std::nullopt); }

    /// The scene in play: its tour and intro over, the play button tapped.
    void Play(const char* scene, skyline::ControlMode mode) {
        skyline::GameControl::SetRequestedMode(mode);
        world.LoadScene(scene);
        world.Step();
        if (GameObject* mission = world->Find("Mission"))
            mission->SendMessage("Skip");
        if (GameObject* intro = world->Find("Levels/Level00/Intro"))
            intro->SendMessage("EndIt");
        world.Step();
        if (skyline::GameManager* manager = skyline::GameManager::instance.Get())
            manager->StartGame();
        world.Step(30);
    }

    std::vector<PlacedControl> Shown() {
        std::vector<PlacedControl> shown;
        for (GameObject* root : world->Roots()) {
            if (root->ActiveInHierarchy())
                CollectShown(root->GetTransform(), shown);
        }
        return shown;
    }

    TestWorld world;
};

TEST_P(PlayControlsLayoutTest, NothingOnScreenCoversAnotherControlOrPanel) {
    const auto [scene, mode] = GetParam();
    Play(scene, mode);
    const std::vector<PlacedControl> shown = Shown();
    ASSERT_GE(shown.size(), 3u) << "the pause button, the map and the hero's buttons at least";
    for (size_t i = 0; i < shown.size(); ++i) {
        const ScreenRect& rect = shown[i].rect;
        EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= 1280 && rect.y + rect.height <= 720)
            << shown[i].path << " reaches off the screen";
        for (size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(Overlap(rect, shown[j].rect)) << shown[i].path << " covers " << shown[j].path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScenesAndModes, PlayControlsLayoutTest,
    testing::Combine(testing::Values("content/scenes/MainPlayScene.scene.json",
                                     "content/scenes/VehicleThrow.scene.json",
                                     "content/scenes/StreetDrive.scene.json"),
                     testing::Values(skyline::ControlMode::simple, skyline::ControlMode::touch)));

}  // namespace
}  // namespace sky::test
