/*
 * Plays an animator controller on a bone hierarchy. Awake builds the skeleton objects and binds
 * the controller, Start finds the bones and writes a first pose, and AnimationSystem calls
 * Evaluate while the animator is registered with it. Evaluate advances the layers, blends their
 * samples into one pose for the bones, and offers the base layer's root motion to the object's
 * behaviours before applying it itself if none takes it. Other code steers playback by hash,
 * through parameters and fades; a failed lookup logs a warning and changes nothing in the
 * playback.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::m_controller);
    t.Field("skeleton", &Animator::m_skeleton);
    t.Field("applyRootMotion", &Animator::m_applyRootMotion);
    t.Field("updateMode", &Animator::m_updateMode);
    t.Field("speed", &Animator::m_speed);
}

void Animator::Awake() {
    if (m_skeleton)
        m_skeleton->BuildObjects(GetWorld(), GetTransform());
    if (m_controller)
        BindController();
}

void Animator::Start() {
    if (!m_controller)
        return;
    // GetBoneTransform may have bound the bones already; binding again would take any pose set
    // since then as the rest pose.
    if (!m_bound)
        Rebind();
    for (AnimatorLayer& layer : m_layers)
        layer.RefreshWeights();
    WritePose();
}

void Animator::OnEnable() {
    GetWorld().System<AnimationSystem>().Add(*this);
    m_registered = true;
}

void Animator::OnDisable() {
    if (AnimationSystem* system = GetWorld().FindSystem<AnimationSystem>())
        system->Remove(*this);
    m_registered = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    if (m_controller) {
        BindController();
    } else {
        // Start and Evaluate return early without a controller, so WritePose does not meet the
        // empty list.
        m_layers.clear();
    }
}

void Animator::BindController() {
    // The layers bind to the parameters, so these have to match the new controller first.
    m_parameters.Reset(*m_controller);
    m_layers.resize(m_controller->Layers().size());
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].Bind(m_controller->Layers()[i], m_parameters);
    m_deltaPosition = Vector3::Zero();
    m_deltaRotation = Quaternion::Identity();
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    if (mode == m_updateMode)
        return;
    // The system keeps animators by mode, so a registered one moves to the other list.
    AnimationSystem* system = m_registered ? GetWorld().FindSystem<AnimationSystem>() : nullptr;
    // Remove picks the list by the current mode, so it has to run before the mode changes, and Add
    // after it.
    if (system)
        system->Remove(*this);
    m_updateMode = mode;
    if (system)
        system->Add(*this);
}

void Animator::WarnOnce(int hash, std::string_view problem) const {
    // Only the latest hash is remembered: the same bad call in every frame logs once, while hashes
    // 5, 7, 5 in turn log three times.
    if (hash == m_lastWarning)
        return;
    m_lastWarning = hash;
    const std::string controller =
        m_controller ? AnimatorController::PathOf(m_controller.get()) : std::string("none");
    Log::Warning(
        Concat("animation: ", GetGameObject().Path(), " (controller \"", controller, "\"): ", problem));
}

// Gives -1 after a warning when there is no controller, the hash is unknown or the type differs;
// setters then do nothing and getters return 0 or false. orTrigger lets GetBool read a trigger,
// which is stored as a bool.
int Animator::ParameterIndex(int hash, AnimatorParameterType type, bool orTrigger) const {
    if (!m_controller) {
        WarnOnce(hash, "no controller, so no parameters");
        return -1;
    }
    const int index = m_controller->FindParameter(hash);
    if (index < 0) {
        WarnOnce(hash, Concat("no ", ParameterTypeName(type), " parameter with the hash ", hash));
        return -1;
    }
    const AnimatorParameterType actual = m_controller->Parameters()[static_cast<size_t>(index)].type;
    if (actual != type && !(orTrigger && actual == AnimatorParameterType::Trigger)) {
        WarnOnce(hash, Concat("the parameter \"", m_controller->Parameters()[static_cast<size_t>(index)].name,
                              "\" is a ", ParameterTypeName(actual), ", not a ", ParameterTypeName(type)));
        return -1;
    }
    return index;
}

void Animator::SetFloat(int hash, float value) {
    const int index = ParameterIndex(hash, AnimatorParameterType::Float);
    if (index >= 0)
        m_parameters.SetFloat(index, value);
}

void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
    const int index = ParameterIndex(hash, AnimatorParameterType::Float);
    if (index >= 0)
        m_parameters.SetFloatDamped(index, value, dampTime, deltaTime);
}

void Animator::SetBool(int hash, bool value) {
    const int index = ParameterIndex(hash, AnimatorParameterType::Bool);
    if (index >= 0)
        m_parameters.SetBool(index, value);
}

void Animator::SetInteger(int hash, int value) {
    const int index = ParameterIndex(hash, AnimatorParameterType::Int);
    if (index >= 0)
        m_parameters.SetInteger(index, value);
}

void Animator::SetTrigger(int hash) {
    const int index = ParameterIndex(hash, AnimatorParameterType::Trigger);
    if (index >= 0)
        m_parameters.SetBool(index, true);
}

void Animator::ResetTrigger(int hash) {
    const int index = ParameterIndex(hash, AnimatorParameterType::Trigger);
    if (index >= 0)
        m_parameters.SetBool(index, false);
}

float Animator::GetFloat(int hash) const {
    const int index = ParameterIndex(hash, AnimatorParameterType::Float);
    return index >= 0 ? m_parameters.GetFloat(index) : 0.0f;
}

bool Animator::GetBool(int hash) const {
    const int index = ParameterIndex(hash, AnimatorParameterType::Bool, true);
    return index >= 0 && m_parameters.GetBool(index);
}

int Animator::GetInteger(int hash) const {
    const int index = ParameterIndex(hash, AnimatorParameterType::Int);
    return index >= 0 ? m_parameters.GetInteger(index) : 0;
}

int Animator::ResolveLayer(int stateHash, int layer, int& state) const {
    if (layer >= static_cast<int>(m_layers.size())) {
        WarnOnce(stateHash, Concat("no layer ", layer, " (the controller has ", m_layers.size(), ")"));
        return -1;
    }
    // A negative layer searches them all from the base up, and the first match wins. With no
    // layers last is -1, so the loop is skipped and the warning below is given.
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? static_cast<int>(m_layers.size()) - 1 : layer;
    for (int i = first; i <= last; ++i) {
        state = m_layers[static_cast<size_t>(i)].Definition().FindState(stateHash);
        if (state >= 0)
            return i;
    }
    WarnOnce(stateHash, layer < 0 ? Concat("no state with the hash ", stateHash, " on any layer")
                                  : Concat("no state with the hash ", stateHash, " on layer ", layer));
    return -1;
}

void Animator::Fade(int stateHash, float duration, bool fixedDuration, int layer, float normalizedTime) {
    int state = -1;
    const int index = ResolveLayer(stateHash, layer, state);
    if (index >= 0)
        m_layers[static_cast<size_t>(index)].CrossFade(state, duration, fixedDuration, normalizedTime);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTime) {
    Fade(stateHash, normalizedDuration, false, layer, normalizedTime);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float normalizedTime) {
    Fade(stateHash, seconds, true, layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Fade(stateHash, 0.0f, true, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    return m_layers[static_cast<size_t>(layer)].CurrentStateInfo();
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount())
        return {};
    return m_layers[static_cast<size_t>(layer)].NextStateInfo();
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && m_layers[static_cast<size_t>(layer)].IsInTransition();
}

int Animator::GetLayerIndex(std::string_view name) const {
    return m_controller ? m_controller->FindLayer(name) : -1;
}

// The base layer counts as full weight, because WritePose uses it without reading a weight;
// SetLayerWeight ignores index 0 to match.
float Animator::GetLayerWeight(int layer) const {
    if (layer == 0)
        return 1.0f;
    return layer > 0 && layer < LayerCount() ? m_layers[static_cast<size_t>(layer)].Weight() : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < LayerCount())
        m_layers[static_cast<size_t>(layer)].SetWeight(weight);
}

// Binds on demand, so it also works before Start. The result is null when the hierarchy lacks the
// bone.
Transform* Animator::GetBoneTransform(HumanBone bone) {
    if (!m_bound)
        Rebind();
    return m_bones[static_cast<size_t>(bone)].Get();
}

bool Animator::BuildSkeletonObjects() {
    std::shared_ptr<const Skeleton> skeleton = m_skeleton;
    // Without a skeleton of its own the animator falls back to the humanoid file; m_skeleton
    // itself stays null.
    if (!skeleton) {
        ReadContext ctx(Concat("animator of ", GetGameObject().Path()), &GetWorld().Settings());
        skeleton = Skeleton::Load(Skeleton::kHumanoidPath, ctx);
        if (!skeleton) {
            for (const std::string& error : ctx.Errors())
                Log::Error(Concat("animation: ", error));
            return false;
        }
    }
    skeleton->BuildObjects(GetWorld(), GetTransform());
    Rebind();
    return true;
}

// The rest pose is whatever local rotations the bones have now, so call this while the bones are
// at rest, before a pose is written. Missing bones get identity, which keeps the blending defined.
void Animator::Rebind() {
    Skeleton::FindBoneTransforms(GetTransform(), m_bones);
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        const Transform* bone = m_bones[i].Get();
        m_rest[i] = bone ? bone->LocalRotation() : Quaternion::Identity();
    }
    m_bound = true;
}

void Animator::Evaluate(float deltaTime) {
    // A paused frame leaves the pose and the last root deltas as they were. Only the time step is
    // tested: a negative m_speed still passes and gives the layers negative time.
    if (!m_controller || deltaTime <= 0.0f)
        return;
    if (!m_bound)
        Rebind();
    const float animationTime = deltaTime * m_speed;
    for (AnimatorLayer& layer : m_layers)
        layer.Update(animationTime);
    WritePose();
    // Only the base layer moves the object. front() needs a controller with at least one layer,
    // here and in WritePose.
    HandOverRootMotion(m_layers.front().LastRootMotion());
}

void Animator::WritePose() {
    // The base layer sets every bone it covers (the rest pose elsewhere); each layer above overrides the
    // bones of its playing states' masks by its weight times how much of it is playing a motion.
    AnimatorLayer& base = m_layers.front();
    base.Sample(m_rest, m_base);
    const uint32_t baseMask = base.Definition().boneMask;
    // Bit i of a mask stands for bone i: mask 5, binary 101, covers bones 0 and 2. If the base
    // layer sampled nothing its weight is 0, and every bone falls back to rest.
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        if (m_base.weight <= 0.0f || !(baseMask >> i & 1u))
            m_base.rotations[i] = m_rest[i];
    }
    for (size_t l = 1; l < m_layers.size(); ++l) {
        AnimatorLayer& layer = m_layers[l];
        if (layer.Weight() <= 0.0f)
            continue;
        layer.Sample(m_rest, m_overlay);
        // A layer at 0.5 whose motions add up to 0.4 pulls its bones 0.2 of the way. The clamp
        // stops a sum above 1 from overshooting.
        const float weight = layer.Weight() * Mathf::Clamp01(m_overlay.weight);
        if (weight <= 0.0f)
            continue;
        const uint32_t mask = layer.ActiveMask();
        // Layers apply in order to the running result, so two layers at 0.5 on the same bone leave
        // 0.25 of the base.
        for (size_t i = 0; i < kHumanBoneCount; ++i) {
            if (mask >> i & 1u)
                m_base.rotations[i] = Quaternion::Slerp(m_base.rotations[i], m_overlay.rotations[i], weight);
        }
    }
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        if (Transform* bone = m_bones[i].Get())
            bone->SetLocalRotation(m_base.rotations[i]);
    }
}

void Animator::HandOverRootMotion(const RootMotion& motion) {
    const Quaternion rotation = GetTransform().Rotation();
    // The motion is in the object's own frame, and the current rotation R brings it into world
    // space. For a turn d this is R * d * inverse(R), so multiplying it onto R from the left in
    // ApplyBuiltinRootMotion gives R * d.
    m_deltaPosition = rotation * motion.position;
    m_deltaRotation = (rotation * motion.rotation * rotation.Inverse()).Normalized();
    bool taken = false;
    // By index: a hook may add components to this object.
    const auto& components = GetGameObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component == this || !component->Type().IsA(Behaviour::StaticType()))
            continue;
        auto* behaviour = static_cast<Behaviour*>(component);
        // The hook call stands before || so that each active behaviour gets it even after another
        // has taken the motion.
        if (behaviour->IsActiveAndEnabled())
            taken = behaviour->OnAnimatorMove() || taken;
    }
    if (!taken && m_applyRootMotion)
        ApplyBuiltinRootMotion();
}

// The position delta is already in world space, so it is added unrotated: (1, 0, 0) plus (0, 0, 2)
// gives (1, 0, 2). Normalising each time keeps rounding errors from building up in the rotation.
void Animator::ApplyBuiltinRootMotion() {
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(transform.Position() + m_deltaPosition,
                                     (m_deltaRotation * transform.Rotation()).Normalized());
}

}  // namespace sky
