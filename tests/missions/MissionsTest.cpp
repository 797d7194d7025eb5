/*
 * Checks the display that types a message into a text one character at a time, in a scene of just
 * the display and its text. A test notes the clock in start, begins a message, steps to offsets
 * from that moment and reads what is shown. start has to be set before the first StepTo, which
 * measures from it.
 */
#include "missions/Missions.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

class MissionsTest : public testing::Test {
protected:
    void SetUp() override {
        // The text starts hidden and holding "old", so a test can see whether a message switches
        // the object on and whether it clears what was there.
        world.LoadSceneJson({{"objects",
                              {{{"name", "Message"}, {"active", false}, {"components", {{{"type", "Text"}, {"text", "old"}}}}},
                               {{"name", "Display"},
                                {"components", {{{"type", "Missions"}, {"missionTextMesh", "@Message#Text"}}}}}}}});
        display = world->Find("Display")->GetComponent<skyline::Missions>();
    }
    std::string Shown() { return world->Find("Message")->GetComponent<Text>()->GetText(); }
    /// Steps to `seconds` after the start of the test's typing (frames of 1/100 s, so 0.1 s steps land).
    void StepTo(double seconds) {
        while (world->GetTime().time < start + seconds - 1e-6)
            world.Step(1, 0.01f);
    }

    TestWorld world;
    skyline::Missions* display = nullptr;
    double start = 0.0;
};

TEST_F(MissionsTest, TypesOneCharacterPerIntervalFromAnEmptyText) {
    start = world->GetTime().time;
    display->StartMissionMessage(0.1f, "Hello");
    EXPECT_TRUE(world->Find("Message")->ActiveSelf());
    EXPECT_EQ(Shown(), "");
    // The samples fall between the typing steps: 0.45 s is past the fourth character and short of
    // the fifth. The one at 2.0 s shows that nothing is added after the end.
    const std::pair<double, const char*> timeline[] = {
        {0.05, ""}, {0.11, "H"}, {0.21, "He"}, {0.45, "Hell"}, {0.51, "Hello"}, {2.0, "Hello"}};
    for (const auto& [time, text] : timeline) {
        StepTo(time);
        EXPECT_EQ(Shown(), text) << "at " << time << " s";
    }
    EXPECT_TRUE(display->isMissionTyping) << "complete";
    EXPECT_EQ(display->l, 5);
}

TEST_F(MissionsTest, ANewMessageStopsTheOneStillTyping) {
    start = world->GetTime().time;
    display->StartMissionMessage(0.1f, "A longer first message");
    StepTo(0.35);
    // Steps at 0.1, 0.2 and 0.3 s have typed three characters, the space among them.
    ASSERT_EQ(Shown(), "A l");
    display->StartMissionMessage(0.1f, "Yo");
    EXPECT_EQ(Shown(), "");
    StepTo(3.0);
    EXPECT_EQ(Shown(), "Yo") << "the first typer never writes again, nor reads past the new text";
    EXPECT_TRUE(display->isMissionTyping);
}

TEST_F(MissionsTest, TheSecondMessageGoesOnFromWhatIsShown) {
    display->mission2 = "Run";
    start = world->GetTime().time;
    // Without arguments the display types mission2 and does not clear the text first, so "Run"
    // lands behind "old".
    display->StartMissionMessage();
    StepTo(0.45);
    EXPECT_EQ(Shown(), "oldRun");
    EXPECT_TRUE(display->IsInvoking("DeActiveUIlable"));
    StepTo(6.0);
    EXPECT_EQ(Shown(), "oldRun") << "the text stays";
}

}  // namespace
}  // namespace sky::test
