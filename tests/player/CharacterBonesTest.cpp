// Every character template, instantiated with the real engine: the bones its animator drives and its
// mannequin draws are the ones on its bone chain. An object further down that carries a bone's name (a
// hammer's "Head" in the hand) would be taken for that bone: the pose written onto it and the face drawn
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/content/Prefab.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

/// The path from `bone` up to `root` that is not a bone ("" when every object on the way is one).
std::string StrangerAbove(const Transform& bone, const Transform& root) {
    for (const Transform* above = bone.Parent(); above && above != &root; above = above->Parent()) {
        if (!HumanBoneFromName(above->GetGameObject().Name()))
            return above->GetGameObject().Path();
    }
    return "";
}

TEST(CharacterBonesTest, EveryCharacterDrivesTheBonesOfItsOwnChain) {
    RegisterAnimationTypes(TypeRegistry::Instance());
    int characters = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::SourceDir() + "/content/templates")) {
        const std::string file = entry.path().string();
        if (!file.ends_with(".template.json"))
            continue;
        const std::string path = std::filesystem::relative(entry.path(), test::SourceDir()).string();
        test::TestWorld world;
        std::string error;
        const auto prefab = Prefab::Load(test::SourceDir(), path, error);
        ASSERT_NE(prefab, nullptr) << error;
        GameObject* object = prefab->Instantiate(world.GetWorld(), Vector3::Zero(), Quaternion::Identity());
        ASSERT_NE(object, nullptr) << path;
        Animator* animator = object->GetComponent<Animator>();
        if (!animator)
            continue;
        ++characters;
        world.Step(2);  // what hangs on bones has been hung there
        for (size_t i = 0; i < kHumanBoneCount; ++i) {
            const auto bone = static_cast<HumanBone>(i);
            if (const Transform* found = animator->GetBoneTransform(bone)) {
                EXPECT_EQ(StrangerAbove(*found, object->GetTransform()), "")
                    << path << ": its " << HumanBoneName(bone) << " is " << found->GetGameObject().Path();
            }
        }
    }
    EXPECT_GE(characters, 6) << "the heroes, the enemies, the dummy and the drivers";
}

}  // namespace
}  // namespace sky
