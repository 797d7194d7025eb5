/*
 * Loads small scenes in which an object names a bone to hang on, then checks where that object
 * ends up. With an animated ancestor it becomes a child of the bone's transform and moves with the
 * pose. Without one, the first step logs an error and the object keeps its place. A bone name that
 * does not exist fails earlier, while the scene loads.
 */
#include "platform/animation/BoneAttachment.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationFixtures.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"

namespace sky::test {
namespace {

/// A mannequin whose punch clip swings the right arm, with an object hung on its right hand from a scene.
nlohmann::json Character(const nlohmann::json& attachment) {
    // The attachment sits on a child of the animated object, so the character has to be found by
    // looking up the hierarchy.
    return {{"objects",
             {{{"name", "Hero"},
               {"components",
                {{{"type", "Animator"},
                  {"controller", kHeroController},
                  {"skeleton", "content/animation/humanoid.skeleton.json"}}}},
               {"children", {{{"name", "Fist"}, {"components", {attachment}}}}}}}}};
}

TEST(BoneAttachmentTest, HangsOnItsBoneAtTheOffsetAndSwingsWithThePose) {
    TestWorld world;
    world.LoadSceneJson(Character({{"type", "BoneAttachment"}, {"bone", "RightHand"}, {"position", {0.1, 0, 0}}}));
    GameObject* fist = world->Find("Hero/Fist");
    ASSERT_NE(fist, nullptr);
    world.Step();
    Animator* animator = world->Find("Hero")->GetComponent<Animator>();
    const Transform* hand = animator->GetBoneTransform(HumanBone::RightHand);
    EXPECT_EQ(fist->GetTransform().Parent(), hand) << "re-parented to the hand bone";
    EXPECT_TRUE(fist->GetComponent<BoneAttachment>()->IsAttached());
    EXPECT_LT(Vector3::Distance(fist->GetTransform().Position(), hand->TransformPoint({0.1f, 0, 0})), 1e-4f);
    // Copied before the pose changes, since the same transform is read again after the punch.
    const Vector3 rest = fist->GetTransform().Position();
    // Speed zero keeps the clip from running on during the step, so the measured pose does not
    // depend on the frame time.
    animator->SetSpeed(0.0f);
    animator->Play("Punch", 0, 0.5f);
    world.Step();
    EXPECT_GT(Vector3::Distance(fist->GetTransform().Position(), rest), 0.5f) << "the punch carries it";
}

TEST(BoneAttachmentTest, WithoutACharacterItSaysSoAndStaysPut) {
    TestWorld world;
    world.LoadSceneJson({{"objects",
                          {{{"name", "Crate"},
                            {"children",
                             {{{"name", "Handle"},
                               {"position", {1, 2, 3}},
                               {"components", {{{"type", "BoneAttachment"}, {"bone", "LeftFoot"}}}}}}}}}}});
    world.Step();
    EXPECT_EQ(world.Log().Count(LogLevel::Error, "LeftFoot"), 1);
    const GameObject* handle = world->Find("Crate/Handle");
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(handle->GetComponent<BoneAttachment>()->IsAttached());
    // Exact equality works because nothing may have written the position; the parent has no offset
    // of its own.
    EXPECT_EQ(handle->GetTransform().Position(), Vector3(1, 2, 3));
}

TEST(BoneAttachmentTest, AnUnknownBoneNameIsRefusedAtLoad) {
    TestWorld world;
    const std::string error = world.TryLoadSceneJson(Character({{"type", "BoneAttachment"}, {"bone", "Tail"}}));
    // The error carries the JSON path of the bad value: first object, its first child, that
    // child's first component, field bone.
    EXPECT_NE(error.find("/objects/0/children/0/components/0/bone"), std::string::npos) << error;
    EXPECT_NE(error.find("RightHand"), std::string::npos) << "names the bones it expects: " << error;
}

}  // namespace
}  // namespace sky::test
