/*
 * Turns the JSON of a controller file into layers, states, transitions and conditions joined by
 * index. Load goes through a shared cache to Parse, which reads the parameters first and the
 * layers after them, because conditions, speed parameters and blend trees look their parameters up
 * in m_parameters as they are read. Mistakes are reported on the ReadContext, with PathScope
 * objects marking the place in the file, and many readers carry on after one so that a single load
 * can report several. Parse hands out a controller only when the context holds no errors, so one
 * left half filled by a mistake is discarded.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/animation/AnimatorHash.h"
#include "platform/animation/AssetCache.h"
#include "platform/animation/ContentFields.h"

namespace sky {

namespace {

// Built on the first call and then kept. Load and PathOf have to go through this same object,
// since PathOf can only know assets that were loaded through it.
AssetCache<AnimatorController>& Cache() {
    static AssetCache<AnimatorController> cache;
    return cache;
}

/// Which condition modes test a parameter of a type.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
                   mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
    }
    // Reached only by a value outside the enumerators. A new parameter type needs a case here and
    // one in ModesOf, otherwise every condition on it is refused.
    return false;
}

// Wording for the error in ReadCondition; it has to list the same modes that ModeFits accepts.
const char* ModesOf(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "\"Greater\" or \"Less\"";
        case AnimatorParameterType::Int:
            return "\"Greater\", \"Less\", \"Equals\" or \"NotEqual\"";
        case AnimatorParameterType::Bool:
            return "\"If\" or \"IfNot\"";
        case AnimatorParameterType::Trigger:
            return "\"If\"";
    }
    return "";
}

/// Reads the names of a list of named items (states, layers) and checks they are present and distinct.
bool ReadNames(const nlohmann::json& list, ReadContext& ctx, std::vector<std::string>& names) {
    // The callers have already checked that the list is an array. Each name is compared with those
    // before it, so in "Idle", "Run", "Idle" the error is reported at index 2.
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope item(ctx, i);
        std::string name;
        const nlohmann::json& entry = list[i];
        if (!entry.is_object() || !entry.contains("name")) {
            ok = ctx.Fail("an object with a \"name\"", entry);
        } else {
            PathScope scope(ctx, "name");
            if (!FieldCodec<std::string>::Read(entry["name"], name, ctx)) {
                ok = false;
            } else if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) {
                ok = ctx.Fail("a name that is not empty and not used twice in the list", entry["name"]);
            }
        }
        // Added even after a failure, so there is one name per entry and names[i] belongs to
        // list[i]; ReadLayer depends on that when it names its states.
        names.push_back(name);
    }
    return ok;
}

}  // namespace

// Either form of the name finds the state: in a layer "Base", the hashes of "Run" and of
// "Base.Run" both lead to the state "Run". The readers below use this too, so "to" and
// "defaultState" accept both forms. The first match in file order wins.
int AnimatorController::Layer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].hash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string AnimatorController::PathOf(const AnimatorController* asset) {
    return Cache().PathOf(asset);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path,
                                                                   ReadContext& requester) {
    return Cache().Load(path, requester, &AnimatorController::Parse);
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& json,
                                                                    ReadContext& ctx) {
    auto controller = std::make_shared<AnimatorController>();
    ContentFields fields(json, ctx, {"parameters", "layers"});
    if (!fields.Valid())
        return nullptr;
    // Parameters may be left out, but when present they must be complete before the layers are
    // read. A failure ends the parse here, as conditions naming a parameter that was not stored
    // would only add misleading errors.
    if (const nlohmann::json* parameters = fields.Find("parameters")) {
        PathScope scope(ctx, "parameters");
        if (!controller->ReadParameters(*parameters, ctx))
            return nullptr;
    }
    const nlohmann::json* layers = fields.Find("layers");
    if (!layers || !layers->is_array() || layers->empty()) {
        fields.FailAt("layers", "a list of at least one layer");
        return nullptr;
    }
    PathScope scope(ctx, "layers");
    std::vector<std::string> names;
    if (!ReadNames(*layers, ctx, names))
        return nullptr;
    for (size_t i = 0; i < layers->size(); ++i) {
        PathScope item(ctx, i);
        // The result is not needed: a layer that fails leaves its errors on ctx, and the check
        // after the loop turns them into null. Going on lets the later layers report their own
        // mistakes.
        controller->ReadLayer((*layers)[i], ctx);
    }
    return ctx.HasErrors() ? nullptr : controller;
}

bool AnimatorController::ReadParameters(const nlohmann::json& json, ReadContext& ctx) {
    if (!json.is_array())
        return ctx.Fail("a list of parameters", json);
    std::vector<std::string> names;
    if (!ReadNames(json, ctx, names))
        return false;
    bool ok = true;
    for (size_t i = 0; i < json.size(); ++i) {
        PathScope item(ctx, i);
        // The call stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, the first bad entry would hide the rest. The same order is used for this
        // reason throughout the readers below.
        ok = ReadParameter(json[i], ctx) && ok;
    }
    return ok;
}

bool AnimatorController::ReadParameter(const nlohmann::json& json, ReadContext& ctx) {
    ContentFields fields(json, ctx, {"name", "type", "default"});
    Parameter parameter;
    if (!fields.Valid() || !fields.Required("name", parameter.name) ||
        !fields.Required("type", parameter.type)) {
        return false;
    }
    parameter.hash = HashAnimatorName(parameter.name);
    // ReadNames has already refused equal names, but two different names can still share a hash.
    // As FindParameter compares hashes alone, the second of them could never be reached.
    if (FindParameter(parameter.hash) >= 0)
        return fields.FailAt("name", "a name whose hash no other parameter has");
    bool ok = true;
    // The type decides which default field is filled and so what kind of JSON value "default" may
    // hold; the other two fields keep their zero values.
    switch (parameter.type) {
        case AnimatorParameterType::Float:
            ok = fields.Optional("default", parameter.defaultFloat);
            break;
        case AnimatorParameterType::Int:
            ok = fields.Optional("default", parameter.defaultInt);
            break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            ok = fields.Optional("default", parameter.defaultBool);
            break;
    }
    if (ok)
        m_parameters.push_back(std::move(parameter));
    return ok;
}

// Reports its errors at the current path, so callers open a PathScope for the member that holds
// the name. Without a type, any parameter will do.
int AnimatorController::ParameterIndex(std::string_view name, ReadContext& ctx,
                                       std::optional<AnimatorParameterType> type) const {
    const int index = FindParameter(HashAnimatorName(name));
    // The name is compared as well as the hash, so an undeclared name that happens to share the
    // hash of a declared one is an error, not a silent reference to the wrong parameter.
    if (index < 0 || m_parameters[static_cast<size_t>(index)].name != name) {
        ctx.Fail(Concat("a parameter declared in \"parameters\" (there is no \"", name, "\")"));
        return -1;
    }
    if (type && m_parameters[static_cast<size_t>(index)].type != *type) {
        ctx.Fail(Concat("a ", ParameterTypeName(*type), " parameter (\"", name, "\" is ",
                        ParameterTypeName(m_parameters[static_cast<size_t>(index)].type), ")"));
        return -1;
    }
    return index;
}

bool AnimatorController::ReadLayer(const nlohmann::json& json, ReadContext& ctx) {
    ContentFields fields(json, ctx,
                         {"name", "weight", "mask", "defaultState", "states", "anyStateTransitions"});
    Layer layer;
    if (!fields.Valid() || !fields.Required("name", layer.name))
        return false;
    bool ok = fields.Optional("weight", layer.weight);
    if (layer.weight < 0.0f || layer.weight > 1.0f)
        ok = fields.FailAt("weight", "a weight from 0 to 1");
    // Must come before the states are set up, because each state starts with a copy of this mask.
    ok = ReadMask(fields, layer.boneMask) && ok;
    const nlohmann::json* states = fields.Find("states");
    if (!states || !states->is_array() || states->empty()) {
        return fields.FailAt("states", "a list of at least one state");
    }
    std::vector<std::string> names;
    {
        PathScope scope(ctx, "states");
        if (!ReadNames(*states, ctx, names))
            return false;
    }
    // Every state exists (by name) before any transition is read, so transitions may point forward.
    layer.states.resize(states->size());
    // From here on the number of states must not change: ReadState receives a reference to an
    // element of this vector, and transitions store positions in it.
    for (size_t i = 0; i < names.size(); ++i) {
        layer.states[i].boneMask = layer.boneMask;
        layer.states[i].name = names[i];
        layer.states[i].nameHash = HashAnimatorName(names[i]);
        layer.states[i].fullPathHash = HashAnimatorName(Concat(layer.name, ".", names[i]));
    }
    {
        PathScope scope(ctx, "states");
        for (size_t i = 0; i < states->size(); ++i) {
            PathScope item(ctx, i);
            ok = ReadState((*states)[i], ctx, layer, layer.states[i]) && ok;
        }
    }
    ok = ReadTransitions(fields.Find("anyStateTransitions"), ctx, layer, true, layer.anyStateTransitions) &&
         ok;
    // Without this member defaultState stays 0, the first state in the file, which exists because
    // an empty list was refused above.
    if (fields.Find("defaultState")) {
        std::string name;
        if (fields.Required("defaultState", name)) {
            layer.defaultState = layer.FindState(HashAnimatorName(name));
            if (layer.defaultState < 0)
                ok = fields.FailAt("defaultState", "the name of a state of this layer");
        } else {
            ok = false;
        }
    }
    if (ok)
        m_layers.push_back(std::move(layer));
    return ok;
}

bool AnimatorController::ReadMask(ContentFields& fields, uint32_t& mask) {
    if (!fields.Find("mask"))
        return true;
    std::vector<HumanBone> bones;
    if (!fields.Required("mask", bones))
        return false;
    // Cleared only once the list has been read, so a bad list leaves the inherited mask as it was.
    // Bones with the values 1 and 4 give binary 10010, which is 18; a repeated bone changes
    // nothing, and an empty list gives 0, no bones at all. Bone values must stay below 32 to fit.
    mask = 0;
    for (HumanBone bone : bones)
        mask |= 1u << static_cast<unsigned>(bone);
    return true;
}

bool AnimatorController::ReadState(const nlohmann::json& json, ReadContext& ctx, Layer& layer,
                                   State& state) const {
    ContentFields fields(json, ctx,
                         {"name", "clip", "blendTree", "speed", "speedParameter", "loop", "mask", "transitions"});
    if (!fields.Valid())
        return false;
    bool ok = fields.Optional("speed", state.speed);
    ok = ReadMask(fields, state.boneMask) && ok;
    if (fields.Find("clip") && fields.Find("blendTree"))
        return ctx.Fail("either a \"clip\" or a \"blendTree\", not both");
    if (fields.Find("clip")) {
        std::string path;
        if (!fields.Required("clip", path))
            return false;
        PathScope scope(ctx, "clip");
        state.clip = AnimationClip::Load(path, ctx);
        ok = state.clip && ok;
    } else if (const nlohmann::json* tree = fields.Find("blendTree")) {
        PathScope scope(ctx, "blendTree");
        state.blendTree.emplace();
        // Lets the blend tree turn parameter names into indices without knowing the controller;
        // only Float parameters are accepted.
        const auto findFloat = [this](std::string_view name, ReadContext& c) {
            return ParameterIndex(name, c, AnimatorParameterType::Float);
        };
        ok = state.blendTree->Parse(*tree, ctx, findFloat) && ok;
        // The reason the layer is passed as non-const. The count starts at 1, so clips alone leave
        // it at 1, while trees of 3 and 5 children raise it to 5.
        layer.maxBlendChildren = std::max(layer.maxBlendChildren, state.blendTree->Children().size());
    }
    if (fields.Find("speedParameter")) {
        std::string name;
        if (fields.Required("speedParameter", name)) {
            PathScope scope(ctx, "speedParameter");
            state.speedParameter = ParameterIndex(name, ctx, AnimatorParameterType::Float);
            ok = state.speedParameter >= 0 && ok;
        } else {
            ok = false;
        }
    }
    // Leaves before the motion is used below: after a failed parse the blend tree may have no
    // first child to ask.
    if (!ok)
        return false;
    // The motion supplies the default for looping, for a blend tree its first child, and an
    // explicit "loop" then overrides it. An empty state starts from false.
    if (state.clip)
        state.loop = state.clip->IsLooping();
    if (state.blendTree)
        state.loop = state.blendTree->Children().front().clip->IsLooping();
    return fields.Optional("loop", state.loop) &&
           ReadTransitions(fields.Find("transitions"), ctx, layer, false, state.transitions);
}

bool AnimatorController::ReadTransitions(const nlohmann::json* json, ReadContext& ctx, const Layer& layer,
                                         bool anyState, std::vector<Transition>& out) const {
    // A missing list is valid and leaves the state or layer without transitions.
    if (!json)
        return true;
    PathScope scope(ctx, anyState ? "anyStateTransitions" : "transitions");
    if (!json->is_array())
        return ctx.Fail("a list of transitions", *json);
    bool ok = true;
    out.resize(json->size());
    for (size_t i = 0; i < json->size(); ++i) {
        PathScope item(ctx, i);
        ok = ReadTransition((*json)[i], ctx, layer, anyState, out[i]) && ok;
    }
    return ok;
}

bool AnimatorController::ReadTransition(const nlohmann::json& json, ReadContext& ctx, const Layer& layer,
                                        bool anyState, Transition& transition) const {
    // The exit time members are listed only for a state's own transitions, and canTransitionToSelf
    // only for any-state ones. The final check of this method words its message to match.
    ContentFields fields = anyState
                               ? ContentFields(json, ctx,
                                               {"to", "conditions", "duration", "fixedDuration", "offset",
                                                "interruptionSource", "canTransitionToSelf"})
                               : ContentFields(json, ctx,
                                               {"to", "conditions", "hasExitTime", "exitTime", "duration",
                                                "fixedDuration", "offset", "interruptionSource"});
    std::string to;
    if (!fields.Valid() || !fields.Required("to", to))
        return false;
    // Looked up in this layer only, so a transition cannot lead to another layer. The index may be
    // that of a later state or of the source itself.
    transition.destination = layer.FindState(HashAnimatorName(to));
    bool ok = transition.destination >= 0 || fields.FailAt("to", "the name of a state of this layer");
    ok = fields.Optional("hasExitTime", transition.hasExitTime) && ok;
    ok = fields.Optional("exitTime", transition.exitTime) && ok;
    ok = fields.Optional("duration", transition.duration) && ok;
    ok = fields.Optional("fixedDuration", transition.fixedDuration) && ok;
    ok = fields.Optional("offset", transition.offset) && ok;
    ok = fields.Optional("interruptionSource", transition.interruptionSource) && ok;
    ok = fields.Optional("canTransitionToSelf", transition.canTransitionToSelf) && ok;
    if (transition.exitTime < 0.0f)
        ok = fields.FailAt("exitTime", "a normalised time of 0 or more");
    if (transition.duration < 0.0f)
        ok = fields.FailAt("duration", "a duration of 0 or more");
    if (const nlohmann::json* conditions = fields.Find("conditions")) {
        PathScope scope(ctx, "conditions");
        if (!conditions->is_array())
            return ctx.Fail("a list of conditions", *conditions);
        transition.conditions.resize(conditions->size());
        for (size_t i = 0; i < conditions->size(); ++i) {
            PathScope item(ctx, i);
            ok = ReadCondition((*conditions)[i], ctx, transition.conditions[i]) && ok;
        }
    }
    // Without exit time and conditions a transition would fire in every update.
    if (ok && !transition.hasExitTime && transition.conditions.empty()) {
        // Tested only while everything else is in order, so a "hasExitTime" that could not be read
        // does not cause a second, misleading error.
        ok = ctx.Fail(anyState ? "at least one condition"
                               : "at least one condition, or \"hasExitTime\": true");
    }
    return ok;
}

bool AnimatorController::ReadCondition(const nlohmann::json& json, ReadContext& ctx,
                                       Condition& condition) const {
    ContentFields fields(json, ctx, {"parameter", "mode", "threshold"});
    std::string name;
    if (!fields.Valid() || !fields.Required("parameter", name) || !fields.Required("mode", condition.mode)) {
        return false;
    }
    {
        // The inner block closes the "parameter" scope before the mode is checked, so that an
        // error about the mode is not reported beneath "parameter".
        PathScope scope(ctx, "parameter");
        condition.parameter = ParameterIndex(name, ctx, std::nullopt);
    }
    if (condition.parameter < 0)
        return false;
    const AnimatorParameterType type = m_parameters[static_cast<size_t>(condition.parameter)].type;
    // Possible only now, as the allowed modes depend on the type of the parameter found: "Equals"
    // passes for an Int but is refused for a Float.
    if (!ModeFits(condition.mode, type)) {
        return fields.FailAt(
            "mode", Concat(ModesOf(type), " for the ", ParameterTypeName(type), " parameter \"", name, "\""));
    }
    // If and IfNot test a truth value and compare with no number. For the other modes a forgotten
    // threshold is an error, since it would otherwise quietly compare with 0.
    const bool needsThreshold =
        condition.mode != AnimatorConditionMode::If && condition.mode != AnimatorConditionMode::IfNot;
    return needsThreshold ? fields.Required("threshold", condition.threshold)
                          : fields.Optional("threshold", condition.threshold);
}

}  // namespace sky
