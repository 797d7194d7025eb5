/*
 * Checks the child weights that a blend tree computes for one or two parameter values, without
 * playing an animation. Each test parses a tree from JSON, asks for its weights at chosen points
 * and compares them with values worked out by hand or with general rules such as a sum of one. The
 * shared helpers build the two-dimensional trees, size the output buffer and compare results
 * within 1e-4. Weights follow the order of the children in the JSON, so expected lists must keep
 * that order.
 */
#include "platform/animation/BlendTree.h"

#include <array>
#include <numeric>

#include <gtest/gtest.h>

#include "platform/animation/AnimationFixtures.h"

namespace sky::test {
namespace {

/// A tree of the type with the idle clip at each position (the clips do not matter for the weights).
BlendTree MakeTree(const char* type, const std::vector<std::array<float, 2>>& positions) {
    nlohmann::json children = nlohmann::json::array();
    for (const auto& p : positions)
        children.push_back({{"clip", kIdleClip}, {"position", {p[0], p[1]}}});
    // The return type rules out the ASSERT macros, which need a void function. A failed parse is
    // therefore reported by EXPECT_TRUE, and the tree is still returned to the caller.
    BlendTree tree;
    ReadContext ctx("tree", &FixtureSettings());
    // Turns a parameter name into an index without a controller: X gives 0 and every other name
    // gives 1.
    const auto lookup = [](std::string_view name, ReadContext&) { return name == "X" ? 0 : 1; };
    EXPECT_TRUE(tree.Parse({{"type", type}, {"parameters", {"X", "Y"}}, {"children", children}}, ctx, lookup))
        << ErrorsOf(ctx);
    return tree;
}

std::vector<float> WeightsAt(const BlendTree& tree, float x, float y) {
    // ComputeWeights writes into the caller's buffer, which needs one slot for each child.
    std::vector<float> weights(tree.Children().size());
    tree.ComputeWeights(x, y, weights);
    return weights;
}

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected,
                   const std::string& where) {
    // A size mismatch leaves this helper before the loop could index past the shorter list; the
    // calling test itself carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << where << ", child " << i;
}

TEST(BlendTreeTest, OneDimensionBlendsTheTwoThresholdsAroundTheValue) {
    BlendTree tree;
    ReadContext ctx("tree", &FixtureSettings());
    const nlohmann::json json = {{"type", "Simple1D"},
                                 {"parameter", "Forward"},
                                 {"children",
                                  {{{"clip", kIdleClip}, {"threshold", 0}},
                                   {{"clip", kWalkClip}, {"threshold", 0.5}},
                                   {{"clip", kPunchClip}, {"threshold", 1.5}}}}};
    ASSERT_TRUE(tree.Parse(json, ctx, [](std::string_view, ReadContext&) { return 0; })) << ErrorsOf(ctx);
    // Values beyond the outer thresholds give the end clip full weight. Inside, the share is
    // linear: 0.25 lies halfway between 0 and 0.5, and 1.0 halfway between 0.5 and 1.5, so both
    // split evenly.
    const struct {
        float x;
        std::vector<float> weights;
    } cases[] = {{-1.0f, {1, 0, 0}},
                 {0.0f, {1, 0, 0}},
                 {0.25f, {0.5f, 0.5f, 0}},
                 {1.0f, {0, 0.5f, 0.5f}},
                 {9.0f, {0, 0, 1}}};
    for (const auto& c : cases)
        ExpectWeights(WeightsAt(tree, c.x, 0.0f), c.weights, "x = " + std::to_string(c.x));
}

TEST(BlendTreeTest, SimpleDirectionalMixesTheEnclosingDirectionsAndTheCentre) {
    // centre, forward, right, back, left
    const BlendTree tree = MakeTree("SimpleDirectional2D", {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}});
    // At (0.25, 0.25) forward and right take 0.25 each and the centre gets the remaining 0.5. At
    // (-1, -1) the two shares would add up to 2, so they are scaled down to 0.5 each.
    const struct {
        float x, y;
        std::vector<float> weights;
    } cases[] = {
        {0.0f, 0.0f, {1, 0, 0, 0, 0}},
        {0.0f, 1.0f, {0, 1, 0, 0, 0}},
        {0.0f, 0.5f, {0.5f, 0.5f, 0, 0, 0}},
        {0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
        {0.25f, 0.25f, {0.5f, 0.25f, 0.25f, 0, 0}},
        {-2.0f, 0.0f, {0, 0, 0, 0, 1}},
        {-1.0f, -1.0f, {0, 0, 0, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        ExpectWeights(WeightsAt(tree, c.x, c.y), c.weights,
                      "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    }
}

TEST(BlendTreeTest, FreeformDirectionalGivesEachClipItsOwnPositionAndStaysNormalised) {
    const std::vector<std::array<float, 2>> positions = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {-1, 1}, {0, -1}};
    const BlendTree tree = MakeTree("FreeformDirectional2D", positions);
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::vector<float> weights = WeightsAt(tree, positions[i][0], positions[i][1]);
        EXPECT_NEAR(weights[i], 1.0f, 1e-4f) << "at child " << i;
    }
    for (const auto& p : std::vector<std::array<float, 2>>{{0.3f, 0.6f}, {0, 1.5f}, {-0.7f, -0.2f}, {3, 3}}) {
        const std::vector<float> weights = WeightsAt(tree, p[0], p[1]);
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0f), 1.0f, 1e-4f);
        for (float w : weights)
            EXPECT_GE(w, 0.0f);
    }
    // Between walk (0, 1) and run (0, 2) on the same heading those two carry the blend; the diagonal clips
    // keep the small share that smooth polar bands give them.
    const std::vector<float> between = WeightsAt(tree, 0.0f, 1.5f);
    EXPECT_GT(between[1] + between[2], 0.9f);
    EXPECT_NEAR(between[3], between[4], 1e-4f);
    // The weights at this point were found non-negative in the loop above, so a sum near zero
    // means that the centre and the backward clip are both silent.
    EXPECT_NEAR(between[0] + between[5], 0.0f, 1e-4f);
    EXPECT_GT(between[1], 0.2f);
    EXPECT_GT(between[2], 0.2f);
}

}  // namespace
}  // namespace sky::test
