#pragma once
// An animator controller (content file): parameters, and layers of states joined by transitions. It is
// shared, read-only data; each Animator keeps its own parameter values and playback (docs/animation.md has
// the format).
//
// Names are resolved when the file is read: transitions, conditions and blend trees refer to states and
// parameters by index, so playing never looks up a name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/BlendTree.h"

namespace sky {

class ContentFields;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };
/// Whose transitions may cut into a transition that is under way.
enum class TransitionInterruptionSource {
    None,     ///< no one: the transition always runs to its end
    Current,  ///< the state being left
    Next,     ///< the state being entered
};

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::pair<AnimatorParameterType, const char*> kValues[] = {
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Int, "Int"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"}};
};
/// "Float", "Int", "Bool" or "Trigger", for messages.
inline const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::pair<AnimatorConditionMode, const char*> kValues[] = {
        {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"},
        {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"}};
};
template <>
struct EnumNames<TransitionInterruptionSource> {
    static constexpr std::pair<TransitionInterruptionSource, const char*> kValues[] = {
        {TransitionInterruptionSource::None, "None"},
        {TransitionInterruptionSource::Current, "Current"},
        {TransitionInterruptionSource::Next, "Next"}};
};

class AnimatorController {
public:
    /// What a file of this kind is called in error messages.
    static constexpr const char* kAssetKind = "animator controller";

    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;  ///< also a trigger's initial state
    };
    struct Condition {
        int parameter = -1;  ///< index into Parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int destination = -1;  ///< state index in the layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;   ///< normalised time of the source state at which the transition may start
        float duration = 0.25f;  ///< in source-state lengths, or seconds when fixedDuration
        bool fixedDuration = false;
        float offset = 0.0f;  ///< normalised time at which the destination starts
        TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
        bool canTransitionToSelf = false;  ///< any-state transitions only: may restart the state it is in
    };
    struct State {
        std::string name;
        int nameHash = 0;
        int fullPathHash = 0;                       ///< hash of "Layer.State"
        std::shared_ptr<const AnimationClip> clip;  ///< a single clip, or
        std::optional<BlendTree> blendTree;         ///< a blend tree, or neither: an empty state (no pose)
        float speed = 1.0f;
        int speedParameter = -1;  ///< a float parameter multiplying the speed, or −1
        bool loop = false;
        uint32_t boneMask = ~0u;  ///< bones this state drives: the layer's mask unless the state has its own
        std::vector<Transition> transitions;

        /// True for a state without motion.
        bool IsEmpty() const { return !clip && !blendTree; }
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;      ///< initial weight; the base layer always plays at full weight
        uint32_t boneMask = ~0u;  ///< bit per HumanBone that this layer drives
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
        size_t maxBlendChildren = 1;  ///< most clips any state of the layer blends

        /// The state with this short-name or full-path hash, or −1.
        int FindState(int hash) const;
    };

    /// The controller file at `path` (relative to the asset root), cached by path; null with errors on
    /// requester.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, ReadContext& requester);
    /// The path an asset of this kind was loaded from, or "" for one built otherwise.
    static std::string PathOf(const AnimatorController* asset);
    /// Builds a controller from a file's JSON; null with errors on ctx when something is wrong.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json, ReadContext& ctx);

    /// The parameters in file order (animators index their values the same way).
    const std::vector<Parameter>& Parameters() const { return m_parameters; }
    /// The layers, base layer first.
    const std::vector<Layer>& Layers() const { return m_layers; }
    /// The parameter with this hash, or −1.
    int FindParameter(int hash) const;
    /// The layer of this name, or −1.
    int FindLayer(std::string_view name) const;

private:
    bool ReadParameters(const nlohmann::json& json, ReadContext& ctx);
    bool ReadParameter(const nlohmann::json& json, ReadContext& ctx);
    bool ReadLayer(const nlohmann::json& json, ReadContext& ctx);
    bool ReadState(const nlohmann::json& json, ReadContext& ctx, Layer& layer, State& state) const;
    /// A "mask" member (a list of bone names) into a bit set; `mask` is left alone when there is none.
    static bool ReadMask(ContentFields& fields, uint32_t& mask);
    bool ReadTransitions(const nlohmann::json* json, ReadContext& ctx, const Layer& layer, bool anyState,
                         std::vector<Transition>& out) const;
    bool ReadTransition(const nlohmann::json& json, ReadContext& ctx, const Layer& layer, bool anyState,
                        Transition& transition) const;
    bool ReadCondition(const nlohmann::json& json, ReadContext& ctx, Condition& condition) const;
    int ParameterIndex(std::string_view name, ReadContext& ctx,
                       std::optional<AnimatorParameterType> type) const;

    std::vector<Parameter> m_parameters;
    std::vector<Layer> m_layers;
};

}  // namespace sky
