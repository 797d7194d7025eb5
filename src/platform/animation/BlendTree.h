#pragma once
// A blend tree: clips placed on one parameter (1D thresholds) or two (2D positions); the parameters choose
// the weight of each clip. Every clip of the tree plays at the same normalised time.
//
//   Simple1D               linear between the two thresholds around the value; clamped at the ends.
//   SimpleDirectional2D    one clip per direction, optionally one at the centre: the value is written as a
//                          mix of the two clips whose directions enclose it (and the centre clip, inside
//                          them).
//   FreeformDirectional2D  gradient bands in polar space: each clip's influence falls off towards each other
//                          clip, the angle counting twice as much as the radius (docs/animation.md).

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace sky {

enum class BlendTreeType { Simple1D, SimpleDirectional2D, FreeformDirectional2D };

template <>
struct EnumNames<BlendTreeType> {
    static constexpr std::pair<BlendTreeType, const char*> kValues[] = {
        {BlendTreeType::Simple1D, "Simple1D"},
        {BlendTreeType::SimpleDirectional2D, "SimpleDirectional2D"},
        {BlendTreeType::FreeformDirectional2D, "FreeformDirectional2D"}};
};

class BlendTree {
public:
    struct Child {
        std::shared_ptr<const AnimationClip> clip;
        float threshold = 0.0f;  ///< 1D: the parameter value at which this clip plays alone
        float x = 0.0f;          ///< 2D: position on the two parameters
        float y = 0.0f;
    };

    /// Names a parameter of the controller by its index (so blending never looks up names).
    using ParameterLookup = std::function<int(std::string_view name, ReadContext& ctx)>;

    /// Reads a tree from a state's "blendTree" member; false with errors on ctx.
    bool Parse(const nlohmann::json& json, ReadContext& ctx, const ParameterLookup& findFloatParameter);

    /// How the children are placed and weighted.
    BlendTreeType Type() const { return m_type; }
    /// Index of the controller parameter on the first axis (the only one in 1D).
    int ParameterX() const { return m_parameterX; }
    /// Index of the controller parameter on the second axis (−1 in 1D).
    int ParameterY() const { return m_parameterY; }
    /// The clips of the tree, in file order.
    const std::vector<Child>& Children() const { return m_children; }

    /// Writes one weight per child (summing to 1) for the parameter values x (and y).
    void ComputeWeights(float x, float y, std::span<float> weights) const;

private:
    bool ReadChild(const nlohmann::json& json, ReadContext& ctx);
    bool CheckLayout(ReadContext& ctx) const;
    void Weights1D(float x, std::span<float> weights) const;
    void WeightsSimpleDirectional(float x, float y, std::span<float> weights) const;
    void WeightsFreeform(float x, float y, std::span<float> weights) const;

    BlendTreeType m_type = BlendTreeType::Simple1D;
    int m_parameterX = -1;
    int m_parameterY = -1;
    std::vector<Child> m_children;
};

}  // namespace sky
