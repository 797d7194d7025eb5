// The hero's animation content and template, loaded with the real engine: the names the body code uses, the
// speeds its root motion carries, the roll, the knock-out and the crawl poses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MannequinRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

constexpr const char* kTemplate = "content/templates/hero.template.json";
constexpr const char* kController = "content/animation/hero.controller.json";

class HeroContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationTypes(TypeRegistry::Instance());
        std::string error;
        const auto prefab = Prefab::Load(test::SourceDir(), kTemplate, error);
        ASSERT_NE(prefab, nullptr) << error;
        m_hero = prefab->Instantiate(m_world.GetWorld(), Vector3::Zero(), Quaternion::Identity());
        ASSERT_NE(m_hero, nullptr);
        m_animator = m_hero->GetComponent<Animator>();
        ASSERT_NE(m_animator, nullptr);
        ASSERT_NE(m_animator->Controller(), nullptr);
        // Only the clips move the hero here: no gravity, no ground to push back, and the body code (tested on
        // its own) switched off so that the animator applies the clips' root motion itself.
        m_hero->GetComponent<Rigidbody>()->SetIsKinematic(true);
        m_hero->GetComponent<skyline::ThirdPersonCharacter>()->SetEnabled(false);
        m_hero->GetComponent<skyline::ThirdPersonUserControl>()->SetEnabled(false);
        // In play the animator steps with physics; here every frame evaluates the pose, however short.
        m_animator->SetUpdateMode(AnimatorUpdateMode::Normal);
        m_world.Step();
    }

    Transform& Root() { return m_hero->GetTransform(); }
    Vector3 Bone(HumanBone bone) { return m_animator->GetBoneTransform(bone)->Position(); }
    bool Plays(const char* state) {
        return m_animator->GetCurrentAnimatorStateInfo(0).IsName(state) ||
               m_animator->GetNextAnimatorStateInfo(0).IsName(state);
    }
    /// Horizontal metres per second over `seconds` of play.
    float GroundSpeed(float seconds) {
        const Vector3 start = Root().Position();
        m_world.StepSeconds(seconds);
        const Vector3 moved = Root().Position() - start;
        return std::sqrt(moved.x * moved.x + moved.z * moved.z) / seconds;
    }

    test::TestWorld m_world;
    GameObject* m_hero = nullptr;
    Animator* m_animator = nullptr;
};

TEST_F(HeroContentTest, ControllerHasEveryNameTheBodyCodeUses) {
    const AnimatorController& controller = *m_animator->Controller();
    EXPECT_EQ(AnimatorController::PathOf(&controller), kController);
    const struct {
        const char* name;
        AnimatorParameterType type;
    } parameters[] = {
        {"Forward", AnimatorParameterType::Float}, {"Turn", AnimatorParameterType::Float},
        {"Yaw", AnimatorParameterType::Float},     {"Jump", AnimatorParameterType::Float},
        {"JumpLeg", AnimatorParameterType::Float}, {"Crouch", AnimatorParameterType::Bool},
        {"OnGround", AnimatorParameterType::Bool}, {"Crawl", AnimatorParameterType::Bool},
        {"Roll", AnimatorParameterType::Trigger},
    };
    for (const auto& p : parameters) {
        const int index = controller.FindParameter(Animator::StringToHash(p.name));
        ASSERT_GE(index, 0) << p.name;
        EXPECT_EQ(controller.Parameters()[static_cast<size_t>(index)].type, p.type) << p.name;
    }
    for (const char* state : {"Grounded", "Swing", "stand_to_roll", "KB_MidKO_Back"})
        EXPECT_GE(controller.Layers()[0].FindState(Animator::StringToHash(state)), 0) << state;
    EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

TEST_F(HeroContentTest, TemplateCarriesTheHeroBodyAndLook) {
    EXPECT_EQ(m_hero->Name(), "Hero");
    EXPECT_EQ(m_hero->Tag(), "Player");
    EXPECT_EQ(m_world->Settings().LayerName(m_hero->Layer()), "Player");
    EXPECT_FLOAT_EQ(m_hero->GetComponent<Rigidbody>()->Mass(), 70.0f);
    const auto* capsule = m_hero->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.3f);
    EXPECT_EQ(capsule->Center(), Vector3(0.0f, 0.9f, 0.0f));
    // The wall crawl reads size y − centre y as the distance from the origin down to the feet; placed that
    // far plus half a metre out from a wall, the crawl's 1 m probe must still reach it. The box never
    // touches.
    const auto* box = m_hero->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float distGround = box->Size().y - box->Center().y;
    EXPECT_GE(distGround, 0.0f);
    EXPECT_LT(distGround + 0.5f, 1.0f);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_NE(m_hero->GetComponent<skyline::ThirdPersonCharacter>(), nullptr);
    EXPECT_NE(m_hero->GetComponent<skyline::ThirdPersonUserControl>(), nullptr);
    EXPECT_TRUE(m_animator->ApplyRootMotion());
    const auto* audio = m_hero->GetComponent<AudioSource>();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->Clip(), nullptr);
    EXPECT_EQ(audio->Clip()->Path(), "content/audio/generated/footstep.wav");
    EXPECT_FALSE(audio->PlayOnAwake());

    auto* mannequin = m_hero->GetComponent<MannequinRenderer>();
    ASSERT_NE(mannequin, nullptr);
    for (const auto& [bone, name] : EnumNames<HumanBone>::kValues) {
        EXPECT_NE(mannequin->BoneTransform(bone), nullptr) << name;
    }
    // The costume: a charcoal suit, teal panels, amber gloves and boots (parts of their own), hood, emblem.
    using Part = MannequinRenderer::Part;
    const auto colour = [&](Part part) { return mannequin->PartMaterial(part)->GetColor(); };
    for (Part suit : {Part::Torso, Part::Arms, Part::Legs, Part::Hood})
        EXPECT_LT(std::max({colour(suit).r, colour(suit).g, colour(suit).b}), 0.25f) << "charcoal";
    for (Part amber : {Part::Hands, Part::Feet}) {
        EXPECT_TRUE(mannequin->Wears(amber));
        EXPECT_GT(colour(amber).r, 0.8f);
        EXPECT_LT(colour(amber).b, 0.2f);
    }
    EXPECT_GT(colour(Part::Panels).g, 0.5f);
    EXPECT_LT(colour(Part::Panels).r, 0.1f);
    EXPECT_TRUE(mannequin->Wears(Part::Hood));
    EXPECT_TRUE(mannequin->Wears(Part::Emblem));

    // The origin is at the soles: standing, the ankles are a few centimetres above it.
    const float ankle = std::min(Bone(HumanBone::LeftFoot).y, Bone(HumanBone::RightFoot).y);
    EXPECT_GT(ankle, 0.0f);
    EXPECT_LT(ankle, 0.12f);
}

TEST_F(HeroContentTest, GroundedCarriesTheSpeedOfForward) {
    const struct {
        float forward;
        float low;
        float high;
    } cases[] = {{1.0f, 5.3f, 5.7f}, {0.5f, 1.5f, 2.0f}, {0.0f, 0.0f, 0.02f}};
    for (const auto& c : cases) {
        m_animator->SetFloat("Forward", c.forward);
        m_world.StepSeconds(0.5);
        const float speed = GroundSpeed(2.0f);
        EXPECT_GE(speed, c.low) << "Forward " << c.forward;
        EXPECT_LE(speed, c.high) << "Forward " << c.forward;
        EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    }
}

TEST_F(HeroContentTest, TurnTurnsTheRootOnTheSpot) {
    for (const float turn : {1.0f, -1.0f}) {
        m_animator->SetFloat("Turn", turn);
        m_world.StepSeconds(0.2);
        const float before = Root().Rotation().EulerAngles().y;
        const float speed = GroundSpeed(0.5f);
        const float turned = Mathf::DeltaAngle(before, Root().Rotation().EulerAngles().y);
        EXPECT_NEAR(turned, 45.0f * turn, 5.0f) << "Turn " << turn;
        EXPECT_LT(speed, 0.02f);
    }
}

TEST_F(HeroContentTest, RunLeadsWithTheLegTheBodyCodeExpects) {
    // The body code calls the right leg the leading one (JumpLeg +1) while the normalised time plus 0.2
    // wraps below 0.5; sample the run at 0.05 (right leads) and at 0.55 (left leads).
    m_animator->SetFloat("Forward", 1.0f);
    for (const auto& [time, rightLeads] : {std::pair{0.05f, true}, std::pair{0.55f, false}}) {
        m_animator->Play("Grounded", 0, time);
        m_world.Step(1, 0.0001f);
        const float right = Root().InverseTransformPoint(Bone(HumanBone::RightFoot)).z;
        const float left = Root().InverseTransformPoint(Bone(HumanBone::LeftFoot)).z;
        EXPECT_EQ(right > left, rightLeads) << "at " << time << ": right " << right << ", left " << left;
    }
}

TEST_F(HeroContentTest, RollFiresFromGroundedCarriesThreeMetresAndReturns) {
    const Vector3 start = Root().Position();
    m_animator->SetTrigger("Roll");
    m_world.Step();
    EXPECT_TRUE(Plays("stand_to_roll"));
    EXPECT_FALSE(m_animator->GetBool("Roll")) << "the roll uses its trigger up";
    EXPECT_NEAR(m_animator->GetNextAnimatorStateInfo(0).length, 1.0f, 0.01f);
    m_world.StepSeconds(1.3);
    const Vector3 moved = Root().InverseTransformDirection(Root().Position() - start);
    EXPECT_NEAR(moved.z, 3.0f, 0.3f);
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
    EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    EXPECT_FALSE(m_animator->IsInTransition(0));
}

TEST_F(HeroContentTest, BoolsLeadIntoTheirStatesAndBack) {
    const struct {
        const char* parameter;
        bool value;
        const char* state;
    } cases[] = {{"OnGround", false, "Airborne"}, {"Crouch", true, "Crouching"}, {"Crawl", true, "Crawling"}};
    for (const auto& c : cases) {
        m_animator->SetBool(c.parameter, c.value);
        m_world.StepSeconds(0.5);
        EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.parameter;
        m_animator->SetBool(c.parameter, !c.value);
        m_world.StepSeconds(0.5);
        EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded")) << c.parameter;
    }
}

TEST_F(HeroContentTest, KnockOutFallsOnTheBackAndStays) {
    m_animator->CrossFade("KB_MidKO_Back", 0.0f);
    EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("KB_MidKO_Back"));
    m_world.StepSeconds(3.0);
    EXPECT_TRUE(m_animator->GetCurrentAnimatorStateInfo(0).IsName("KB_MidKO_Back"));
    // On the back: the body's up lies along the ground behind where it stood, face to the sky.
    EXPECT_NEAR(Root().Up().y, 0.0f, 0.05f);
    EXPECT_LT(Root().Up().z, -0.95f);
    EXPECT_GT(Root().Forward().y, 0.95f);
    EXPECT_LT(Bone(HumanBone::Head).y, 0.4f);
    EXPECT_GT(Bone(HumanBone::Head).y, 0.0f);
}

TEST_F(HeroContentTest, CrawlHoldsStillAtRestAndMovesItsLimbsWithTheSticks) {
    m_animator->SetBool("Crawl", true);
    m_world.StepSeconds(0.5);
    const auto handTravel = [&](float forward, float turn) {
        m_animator->SetFloat("Forward", forward);
        m_animator->SetFloat("Turn", turn);
        m_world.StepSeconds(0.3);
        float travel = 0.0f;
        Vector3 last = Root().InverseTransformPoint(Bone(HumanBone::RightHand));
        for (int i = 0; i < 30; ++i) {
            m_world.Step();
            const Vector3 now = Root().InverseTransformPoint(Bone(HumanBone::RightHand));
            travel += (now - last).Magnitude();
            last = now;
        }
        return travel;
    };
    EXPECT_LT(handTravel(0.0f, 0.0f), 0.03f);
    EXPECT_GT(handTravel(1.0f, 0.0f), 0.3f);
    EXPECT_GT(handTravel(0.0f, 1.0f), 0.3f);
    EXPECT_GT(handTravel(-1.0f, 0.0f), 0.3f);
    // On all fours the hands and feet reach down towards the surface under the origin.
    m_animator->SetFloat("Forward", 0.0f);
    m_animator->SetFloat("Turn", 0.0f);
    m_world.StepSeconds(0.5);
    for (const HumanBone limb :
         {HumanBone::LeftHand, HumanBone::RightHand, HumanBone::LeftFoot, HumanBone::RightFoot}) {
        EXPECT_LT(Bone(limb).y, 0.25f) << HumanBoneName(limb);
    }
    EXPECT_GT(Bone(HumanBone::Head).y, Bone(HumanBone::Hips).y - 0.3f) << "the head stays up";
}

}  // namespace
}  // namespace sky
