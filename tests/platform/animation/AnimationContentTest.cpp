// Refused content: every bad skeleton, clip or controller is an error naming the file, the JSON path and what
// was expected, never a half-loaded asset.

#include <gtest/gtest.h>

#include "platform/animation/AnimationFixtures.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Skeleton.h"

namespace sky::test {
namespace {

// Selects the parser a case goes through, since the three asset types have separate static Parse
// functions and one table covers them together.
enum class Kind { Clip, Controller, Skeleton };

// One row of the refusal table. The pointers are borrowed: rows built with c_str() point into
// strings of the test body, so those strings must be declared before the table and outlive the
// loop over it.
struct BadContent {
    // Printed when a check fails, since the loop shares the same two EXPECT lines between its
    // cases.
    const char* what;
    Kind kind;
    const char* json;
    // Matched as a substring, so it can start in the middle of a JSON path and stop before the end
    // of the message.
    const char* expected;  ///< a fragment of the error: the path and the expectation
};

// Reduces the parsers to one question: did an asset come out? The asset itself is dropped at once,
// and the reasons for a refusal stay behind in ctx for the caller to read.
bool Parse(Kind kind, const nlohmann::json& json, ReadContext& ctx) {
    switch (kind) {
        case Kind::Clip:
            return AnimationClip::Parse(json, ctx) != nullptr;
        case Kind::Controller:
            return AnimatorController::Parse(json, ctx) != nullptr;
        case Kind::Skeleton:
            return Skeleton::Parse(json, ctx) != nullptr;
    }
    // Reached only by a value outside the enum. The case would then look refused, but with no
    // error recorded its expected fragment would still be missing and the test would fail.
    return false;
}

// A controller around one layer's states, with the parameters most cases use.
std::string Controller(const std::string& states, const std::string& layerExtra = "") {
    // layerExtra is pasted between two members, so a value that is not empty must bring its own
    // trailing comma, as in "mask": ["Tail"], with the comma included. The states argument must be
    // a whole JSON array, brackets included.
    return R"({"parameters": [{"name": "Forward", "type": "Float"}, {"name": "Jump", "type": "Trigger"}],
               "layers": [{"name": "Base", )" +
           layerExtra + R"("states": )" + states + "}]}";
}

// Left without its closing brace on purpose, so that a case can add members such as transitions
// first. A user must append the brace itself: kIdle + "}" is the plain state.
const std::string kIdle = R"({"name": "Idle", "clip": "tests/platform/animation/fixtures/idle.clip.json")";

// Each case holds one deliberate mistake and passes only if parsing yields nothing and the error
// text contains the expected path and wording. The longer controllers are assembled first, the
// table then points at them, and the loop runs the rows.
TEST(AnimationContentTest, BadContentIsRefusedWithFilePathAndExpectation) {
    // The condition is valid here, with a declared Float and a mode that suits it, so the missing
    // target state "Run" is what gets refused.
    const std::string unknownState = Controller("[" + kIdle + R"(, "transitions": [{"to": "Run", "conditions":
        [{"parameter": "Forward", "mode": "Greater", "threshold": 0.5}]}]}])");
    // The target exists this time and the parameter does not: Controller() declares only "Forward"
    // and "Jump".
    const std::string unknownParameter =
        Controller("[" + kIdle + R"(, "transitions": [{"to": "Idle", "conditions":
        [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]}])");
    // "Forward" is a Float, which takes Greater or Less, so "If" is a known word used on the wrong
    // type.
    const std::string modeForType = Controller("[" + kIdle + R"(, "transitions": [{"to": "Idle", "conditions":
        [{"parameter": "Forward", "mode": "If"}]}]}])");
    // With neither a condition nor an exit time, nothing would hold this transition back, so it is
    // refused at load.
    const std::string neverLeaves = Controller("[" + kIdle + R"(, "transitions": [{"to": "Idle"}]}])");
    const std::string unknownDefault = Controller("[" + kIdle + "}]", R"("defaultState": "Walk", )");
    const std::string unknownMaskBone = Controller("[" + kIdle + "}]", R"("mask": ["Tail"], )");
    // The name clash is reported at the second state, hence index 1 in the expected path.
    const std::string twice = Controller("[" + kIdle + "}, " + kIdle + "}]");
    const std::string missingClip = Controller(R"([{"name": "Idle", "clip": "tests/missing.clip.json"}])");
    // "Jump" is declared, so the lookup succeeds and the refusal comes from its type: a blend tree
    // needs a Float to place between thresholds.
    const std::string treeOnTrigger = Controller(R"([{"name": "Move", "blendTree": {"type": "Simple1D",
        "parameter": "Jump", "children": [{"clip": "tests/platform/animation/fixtures/idle.clip.json", "threshold": 0}]}}])");
    // The thresholds run 1 then 0. The error names child 1, the first one that is not above its
    // predecessor.
    const std::string thresholdsDown = Controller(R"([{"name": "Move", "blendTree": {"type": "Simple1D",
        "parameter": "Forward", "children": [{"clip": "tests/platform/animation/fixtures/idle.clip.json", "threshold": 1},
        {"clip": "tests/platform/animation/fixtures/walk.clip.json", "threshold": 0}]}}])");
    // Any-state transitions do not know the member hasExitTime at all, so the expected error is
    // the one for an unknown member, not one about its value.
    const std::string anyStateExitTime =
        Controller("[" + kIdle + "}]", R"("anyStateTransitions": [{"to": "Idle",
        "hasExitTime": true}], )");

    // The first row also checks the file name in front of the path; the others start at the path.
    // Some rows have an empty "layers" list besides their own mistake, which the substring match
    // tolerates.
    const BadContent cases[] = {
        {"clip without keys", Kind::Clip, R"({"length": 1})",
         "bad.json: /: expected keys: at least one bone track"},
        {"clip of no length", Kind::Clip, R"({"length": 0, "bones": []})",
         "/length: expected a length above 0"},
        {"misspelt member", Kind::Clip, R"({"lenght": 1})",
         "/lenght: expected one of the members \"length\""},
        {"unknown bone", Kind::Clip,
         R"({"length": 1, "bones": [{"bone": "Tail", "keys": [{"time": 0, "euler": [0, 0, 0]}]}]})",
         "/bones/0/bone: expected one of \"Hips\""},
        {"key after the end", Kind::Clip,
         R"({"length": 1, "bones": [{"bone": "Head", "keys": [{"time": 0, "euler": [0, 0, 0]}, {"time": 2, "euler": [0, 0, 0]}]}]})",
         "/bones/0/keys/1/time: expected a time from 0 to the length 1"},
        {"keys out of order", Kind::Clip,
         R"({"length": 1, "bones": [{"bone": "Head", "keys": [{"time": 0.5, "euler": [0, 0, 0]}, {"time": 0.2, "euler": [0, 0, 0]}]}]})",
         "/bones/0/keys/1/time: expected a time after the previous key's"},
        {"key with two rotations", Kind::Clip,
         R"({"length": 1, "bones": [{"bone": "Head", "keys": [{"time": 0, "euler": [0, 0, 0], "quaternion": [0, 0, 0, 1]}]}]})",
         "/bones/0/keys/0: expected exactly one of \"euler\""},
        {"zero quaternion", Kind::Clip,
         R"({"length": 1, "bones": [{"bone": "Head", "keys": [{"time": 0, "quaternion": [0, 0, 0, 0]}]}]})",
         "/bones/0/keys/0/quaternion: expected four numbers"},
        {"empty root track", Kind::Clip, R"({"length": 1, "rootMotion": {"position": []}})",
         "/rootMotion/position: expected a list of at least one key"},
        {"unknown state", Kind::Controller, unknownState.c_str(),
         "/layers/0/states/0/transitions/0/to: expected the name of a state of this layer"},
        {"unknown parameter", Kind::Controller, unknownParameter.c_str(),
         "/layers/0/states/0/transitions/0/conditions/0/parameter: expected a parameter declared in "
         "\"parameters\" (there is no \"Speed\")"},
        {"mode for another type", Kind::Controller, modeForType.c_str(),
         "/conditions/0/mode: expected \"Greater\" or \"Less\" for the Float parameter \"Forward\""},
        {"transition that always fires", Kind::Controller, neverLeaves.c_str(),
         "/transitions/0: expected at least one condition, or \"hasExitTime\": true"},
        {"unknown default state", Kind::Controller, unknownDefault.c_str(),
         "/layers/0/defaultState: expected the name of a state"},
        {"unknown bone in a mask", Kind::Controller, unknownMaskBone.c_str(),
         "/layers/0/mask/0: expected one of \"Hips\""},
        {"state named twice", Kind::Controller, twice.c_str(),
         "/layers/0/states/1/name: expected a name that is not empty and not used twice"},
        {"missing clip file", Kind::Controller, missingClip.c_str(),
         "/layers/0/states/0/clip: expected a valid animation clip file \"tests/missing.clip.json\""},
        {"blend tree on a trigger", Kind::Controller, treeOnTrigger.c_str(),
         "/blendTree/parameter: expected a Float parameter (\"Jump\" is Trigger)"},
        {"thresholds that go down", Kind::Controller, thresholdsDown.c_str(),
         "/blendTree/children/1: expected thresholds that increase"},
        {"exit time on any state", Kind::Controller, anyStateExitTime.c_str(),
         "/layers/0/anyStateTransitions/0/hasExitTime: expected one of the members"},
        {"no layers", Kind::Controller, R"({"parameters": []})",
         "/layers: expected a list of at least one layer"},
        {"parameter named twice", Kind::Controller,
         R"({"parameters": [{"name": "A", "type": "Float"}, {"name": "A", "type": "Bool"}], "layers": []})",
         "/parameters/1/name: expected a name that is not empty and not used twice"},
        {"unknown parameter type", Kind::Controller,
         R"({"parameters": [{"name": "A", "type": "Vector"}], "layers": []})",
         "/parameters/0/type: expected one of \"Float\" \"Int\" \"Bool\" \"Trigger\""},
        {"skeleton without a bone", Kind::Skeleton, R"({"bones": [{"name": "Hips"}]})",
         "/bones: expected the bone \"Spine\""},
        {"bone before its parent", Kind::Skeleton, R"({"bones": [{"name": "Spine", "parent": "Hips"}]})",
         "/bones/0/parent: expected a bone listed earlier"},
    };
    for (const BadContent& c : cases) {
        // A fresh context for each case keeps errors of an earlier row from satisfying a later
        // one. Its name is the "bad.json" that the first row expects.
        ReadContext ctx("bad.json", &FixtureSettings());
        // This throws on malformed JSON, so the rows must be well-formed text whose content is
        // wrong.
        const nlohmann::json json = nlohmann::json::parse(c.json);
        EXPECT_FALSE(Parse(c.kind, json, ctx)) << c.what;
        const std::string errors = ErrorsOf(ctx);
        // Checked as well as the null result, because a case refused for some other reason would
        // pass the first check alone.
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ": got\n" << errors;
    }
}

// The counterpart to the refusals: the shared fixture controller and the humanoid skeleton must
// load without errors.
TEST(AnimationContentTest, FixturesAndTheMannequinLoad) {
    const auto controller = LoadFixture<AnimatorController>(kHeroController);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->Layers().size(), 2u);
    // FindLayer gives an index, so 1 means the second of the two layers.
    EXPECT_EQ(controller->FindLayer("Arms"), 1);
    // Comparing shared pointers compares identity, so an equal second copy would fail. The first
    // pointer is still held here, which keeps the asset alive between the two loads.
    EXPECT_EQ(controller, LoadFixture<AnimatorController>(kHeroController));  // cached by path
    const auto skeleton = LoadFixture<Skeleton>(Skeleton::kHumanoidPath);
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->Bones().size(), kHumanBoneCount);
    // Parents are stored as HumanBone values, although the JSON names them as strings.
    EXPECT_EQ(skeleton->Get(HumanBone::RightHand).parent, HumanBone::RightLowerArm);
}

}  // namespace
}  // namespace sky::test
