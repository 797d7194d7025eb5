// Random play in the play scene with the real engine, from each of the five spawn points: keys held and let go
// at random (walk, sprint, crouch, jump, roll, the crawl's keys on a wall) and the mouse swinging the camera.
// Whatever he does, the hero stays inside the city, never below the street and never inside a building, the
// ground or a parked car; the one way out is over the quay wall into the water, which ends the level.
// SKY_RANDOM_PLAY_SECONDS (30) and SKY_RANDOM_PLAY_SEEDS (1) make the runs longer or more;
// SKY_RANDOM_PLAY_FIRST_SEED (0) starts the seeds elsewhere, so a long run can try seeds the last one did not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "missions/CityBuilder.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "player/ThirdPersonCharacter.h"
#include "support/HeroOverlap.h"
#include "support/InputDriver.h"
#include "support/TestWorld.h"

namespace skyline {
namespace {

using sky::KeyCode;
using sky::Vector3;

// Contact resolution lets a landing body sink a few centimetres for a step or two; through the street would be
// metres.
constexpr float kLowestAllowed = -0.1f;
// The solver settles a fast body out of a wall within a step or two; inside a building would be far deeper.
constexpr float kDeepestAllowed = 0.1f;

double EnvironmentNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text ? std::atof(text) : fallback;
}

/// What one random player is doing for a while.
class RandomPlayer {
public:
    RandomPlayer(sky::InputSystem& input, uint64_t seed) : m_input(input), m_random(seed) {}

    /// Called every frame: now and then lets everything go and picks something else to do.
    void Frame() {
        if (--m_framesLeft > 0)
            return;
        m_framesLeft = m_random.RangeInclusive(15, 90);
        for (const KeyCode key : m_held)
            m_input.ReleaseKey(key);
        m_held.clear();
        Hold(Pick({KeyCode::W, KeyCode::W, KeyCode::S, KeyCode::None}));
        Hold(Pick({KeyCode::A, KeyCode::D, KeyCode::None, KeyCode::None}));
        if (m_random.Value() < 0.3f)
            Hold(KeyCode::LeftShift);
        if (m_random.Value() < 0.1f)
            Hold(KeyCode::C);
        if (m_random.Value() < 0.35f)
            m_input.PressKey(KeyCode::Space);
        if (m_random.Value() < 0.15f)
            m_input.PressKey(KeyCode::Q);
        m_input.SetAxis("Mouse X", m_random.Value() < 0.5f ? m_random.Range(-1.0f, 1.0f) : 0.0f);
        m_input.SetAxis("Mouse Y", m_random.Value() < 0.3f ? m_random.Range(-0.5f, 0.5f) : 0.0f);
    }

private:
    KeyCode Pick(std::initializer_list<KeyCode> keys) {
        return *(keys.begin() + m_random.RangeExclusive(0, static_cast<int>(keys.size())));
    }
    void Hold(KeyCode key) {
        if (key == KeyCode::None)
            return;
        m_input.HoldKey(key);
        m_held.push_back(key);
    }

    sky::test::InputDriver m_input;
    sky::Random m_random;
    std::vector<KeyCode> m_held;
    int m_framesLeft = 0;
};

/// The play scene with the hero moved to a spawn point, and what a run of it found.
class RandomRun {
public:
    explicit RandomRun(int spawn) {
        world.LoadScene("content/scenes/MainPlayScene.scene.json");
        hero = world->Find("Hero");
        half = world->Find("City")->GetComponent<CityBuilder>()->HalfExtent();
        const auto& layers = world->Settings();
        solid = {(1u << layers.LayerByName("Ground")) | (1u << layers.LayerByName("Buildings")) |
                 (1u << layers.LayerByName("Props"))};
        const sky::Transform& point = world->Find(sky::Concat("SpawnPoint", spawn))->GetTransform();
        auto& body = *hero->GetComponent<sky::Rigidbody>();
        body.SetPosition(point.Position());
        body.SetRotation(point.Rotation());
        hero->GetTransform().SetPositionAndRotation(point.Position(), point.Rotation());
    }

    /// Plays `frames` frames of random input; stops at the first frame the hero is below the street or out of
    /// the city (reported in `fault`), or when he dies: in the water beyond the quay wall (the one way out),
    /// or at the hands of the scene's street fighters.
    void Play(uint64_t seed, int frames) {
        constexpr int kFramesToDrown = 300;  // over the wall and down into the water, with time to spare
        RandomPlayer player(world->System<sky::InputSystem>(), seed);
        int framesOutside = 0;
        for (int frame = 0; frame < frames && fault.empty(); ++frame) {
            player.Frame();
            world.Step();
            const Vector3 p = hero->GetTransform().Position();
            const bool outside = std::max(std::abs(p.x), std::abs(p.z)) > half;
            framesOutside = outside ? framesOutside + 1 : 0;
            if (!hero->GetComponent<ThirdPersonCharacter>()) {
                endedBy = outside ? "in the water beyond the quay" : "killed";
                endedAt = frame;
                return;
            }
            if (framesOutside > kFramesToDrown)
                fault = sky::Concat("out of the city at frame ", frame, ": ", p.x, ", ", p.y, ", ", p.z);
            else if (p.y < kLowestAllowed && !outside)
                fault = sky::Concat("below the street at frame ", frame, ": ", p.x, ", ", p.y, ", ", p.z);
            if (!outside)
                lowest = std::min(lowest, p.y);
            if (hero->GetComponent<ThirdPersonCharacter>()->CameraMode == CharacterCameraMode::Crawller)
                ++framesCrawling;
            if (const float overlap = Overlap(); overlap > deepest) {
                deepest = overlap;
                deepestAt = p;
                deepestFrame = frame;
                deepestMode = hero->GetComponent<ThirdPersonCharacter>()->CameraMode;
                deepestVelocity = hero->GetComponent<sky::Rigidbody>()->Velocity();
            }
        }
    }

    std::string fault;
    const char* endedBy = nullptr;  ///< how the hero died, if he did
    int endedAt = 0;
    float lowest = 0.0f;  ///< the lowest the hero's feet went inside the city, metres
    int framesCrawling = 0;
    float deepest = 0.0f;
    Vector3 deepestAt;  ///< where, when and how the hero moved at the deepest overlap
    int deepestFrame = 0;
    CharacterCameraMode deepestMode = CharacterCameraMode::Standard;
    Vector3 deepestVelocity;

private:
    /// How deep the hero's capsule is inside the street, the sidewalks, the buildings, the lamp posts and the
    /// parked cars (the boxes among them), metres.
    float Overlap() { return sky::test::HeroOverlap(*hero, solid, scratch); }

    sky::test::TestWorld world;
    sky::GameObject* hero = nullptr;
    float half = 0.0f;
    sky::LayerMask solid;
    std::vector<sky::Collider*> scratch;
};

class RandomPlayTest : public testing::TestWithParam<int> {};

TEST_P(RandomPlayTest, KeepsTheHeroInsideTheCityAboveTheStreetAndOutOfEveryWall) {
    const int spawn = GetParam();
    const int frames = static_cast<int>(EnvironmentNumber("SKY_RANDOM_PLAY_SECONDS", 30.0) * 60.0);
    const int seeds = static_cast<int>(EnvironmentNumber("SKY_RANDOM_PLAY_SEEDS", 1.0));
    const int firstSeed = static_cast<int>(EnvironmentNumber("SKY_RANDOM_PLAY_FIRST_SEED", 0.0));
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        SCOPED_TRACE(sky::Concat("spawn point ", spawn, ", seed ", seed));
        RandomRun run(spawn);
        run.Play(static_cast<uint64_t>(1000 * spawn + seed + 1), frames);
        EXPECT_EQ(run.fault, "");
        EXPECT_LT(run.deepest, kDeepestAllowed)
            << "at " << run.deepestAt.x << ", " << run.deepestAt.y << ", " << run.deepestAt.z << " in frame "
            << run.deepestFrame << ", mode " << static_cast<int>(run.deepestMode) << ", velocity "
            << run.deepestVelocity.x << ", " << run.deepestVelocity.y << ", " << run.deepestVelocity.z;
        const std::string ending = run.endedBy ? sky::Concat(" (died ", run.endedBy, ")") : "";
        std::printf(
            "random play from spawn point %d, seed %d: %d frames%s (%d crawling), deepest overlap %.3f m (frame %d), "
            "lowest %.3f m\n",
            spawn, seed, run.endedBy ? run.endedAt : frames, ending.c_str(), run.framesCrawling,
            static_cast<double>(run.deepest), run.deepestFrame, static_cast<double>(run.lowest));
    }
}

INSTANTIATE_TEST_SUITE_P(FromEverySpawnPoint, RandomPlayTest, testing::Range(0, 5));

}  // namespace
}  // namespace skyline
