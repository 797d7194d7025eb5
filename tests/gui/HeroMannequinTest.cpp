// The hero template drawn in a real window (run under Xvfb): one mannequin mid-run, one mid-crawl, in the
// suit colours of its materials. SKY_KEEP_SCREENSHOT=<file.png> keeps the picture to look at.

#include <gtest/gtest.h>

#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/content/Prefab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/CityFixture.h"
#include "support/GameWindow.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

/// Counts the pixels of a PNG in the amber of the gloves and boots and in the teal of the suit's panels.
struct SuitPixels {
    int amber = 0;
    int teal = 0;
};

SuitPixels CountSuitPixels(const std::string& path) {
    SuitPixels counts;
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data)
        return counts;
    for (int i = 0; i < width * height; ++i) {
        const int r = data[i * 4], g = data[i * 4 + 1], b = data[i * 4 + 2];
        counts.amber += r > 120 && g > r / 3 && g < r * 9 / 10 && b < r / 3;
        counts.teal += g > 2 * r + 20 && b > 2 * r + 20 && g > 60;
    }
    stbi_image_free(data);
    return counts;
}

Animator* AddHero(World& world, const Prefab& hero, const Vector3& position, float yaw) {
    GameObject* object = hero.Instantiate(world, position, Quaternion::Euler(0.0f, yaw, 0.0f));
    if (!object)
        return nullptr;
    // Held in place for the picture: the pose plays, the root motion is not applied, the body code is off.
    object->GetComponent<Rigidbody>()->SetIsKinematic(true);
    object->GetComponent<skyline::ThirdPersonCharacter>()->SetEnabled(false);
    object->GetComponent<skyline::ThirdPersonUserControl>()->SetEnabled(false);
    object->GetComponent<Animator>()->SetApplyRootMotion(false);
    object->GetComponent<Animator>()->SetUpdateMode(AnimatorUpdateMode::Normal);
    return object->GetComponent<Animator>();
}

TEST(HeroMannequinTest, RunningAndCrawlingHeroesWearTheirSuit) {
    RegisterAnimationTypes(TypeRegistry::Instance());
    test::GameWindow game(test::GameWindow::Options{.width = kWidth, .height = kHeight});
    ASSERT_TRUE(game.Ok());
    World* world = &game.GetWorld();

    GameObject& sun = world->CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>();
    GameObject& ground = world->CreateObject("Ground");
    ground.GetTransform().SetLocalScale({3.0f, 1.0f, 3.0f});
    auto& groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer.SetMesh(PrimitiveMesh::Plane);
    groundRenderer.SetTint({0.42f, 0.43f, 0.45f, 1.0f});
    test::CityFixture::AddMainCamera(*world, {0.0f, 1.6f, -4.2f}, {0.0f, 0.7f, 0.0f});

    std::string error;
    const auto hero = Prefab::Load(test::SourceDir(), "content/templates/hero.template.json", error);
    ASSERT_NE(hero, nullptr) << error;
    // Seen from the side: the runner faces right, the crawler left.
    Animator* runnerAnimator = AddHero(*world, *hero, {-1.1f, 0.0f, 0.0f}, 90.0f);
    Animator* crawlerAnimator = AddHero(*world, *hero, {1.3f, 0.0f, 0.0f}, -90.0f);
    ASSERT_NE(runnerAnimator, nullptr);
    ASSERT_NE(crawlerAnimator, nullptr);
    Animator& runner = *runnerAnimator;
    Animator& crawler = *crawlerAnimator;
    runner.SetFloat("Forward", 1.0f);
    crawler.SetBool("Crawl", true);
    crawler.SetFloat("Forward", 1.0f);
    for (int i = 0; i < 40; ++i)
        world->RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(runner.GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    ASSERT_TRUE(crawler.GetCurrentAnimatorStateInfo(0).IsName("Crawling"));
    // Mid-stride: a quarter into the run cycle the legs are far apart.
    runner.Play("Grounded", 0, 0.3f);

    const std::string shot = (std::filesystem::temp_directory_path() / "hero_mannequins.png").string();
    game.Capture("hero_mannequins.png");
    const SuitPixels pixels = CountSuitPixels(shot);
    EXPECT_GT(pixels.amber, 150) << "amber gloves and boots";
    EXPECT_GT(pixels.teal, 60) << "teal shoulder and hip panels";
    if (const char* keep = std::getenv("SKY_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    std::remove(shot.c_str());
}

}  // namespace
}  // namespace sky
