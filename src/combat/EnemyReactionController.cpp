/*
 * Answers a blow by cross-fading the animator and playing a one-shot sound, then polls the
 * animator to learn when a matched reaction is over. The two halves are tied by m_currentHash: Hit
 * stores the hash of the state it starts, and Update looks for that same hash on ReactionLayer.
 * The table is searched in order, so of two entries for one blow the earlier wins.
 */
#include "combat/EnemyReactionController.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

namespace {
constexpr float kReactionEnd = 0.9f;
const int kDefaultStaggerHash = sky::Animator::StringToHash(EnemyReactionController::kDefaultStagger);
}  // namespace

void EnemyReactionController::Describe(sky::TypeBuilder<EnemyReactionController>& t) {
    using E = EnemyReactionController;
    t.Field("ThisAnimator", &E::ThisAnimator);
    t.Field("ThisAudio", &E::ThisAudio);
    t.Field("DefaultClip", &E::DefaultClip);
    t.Field("hitReactions", &E::hitReactions);
    t.Field("reacting", &E::reacting);
    t.Field("CurrentHit", &E::CurrentHit);
    t.Field("ReactionLayer", &E::ReactionLayer, [](int v) { return v >= 0; }, "an animator layer index >= 0");
    t.Operation("Hit", &E::HitByNumber);
}

void EnemyReactionController::Start() {
    ThisAnimator = GetGameObject().GetComponent<sky::Animator>();
    ThisAudio = GetGameObject().GetComponent<sky::AudioSource>();
}

void EnemyReactionController::Update() {
    if (!reacting)
        return;
    const sky::Animator* animator = ThisAnimator.Get();
    if (!animator)
        return;
    const sky::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(ReactionLayer);
    // The name test comes first because another state may still be current on the layer, and its
    // progress must not end this reaction.
    if (state.IsName(m_currentHash) && state.normalizedTime > kReactionEnd)
        reacting = false;
}

void EnemyReactionController::Hit(Hits hit) {
    for (const HitReaction& reaction : hitReactions) {
        if (reaction.hitType != hit)
            continue;
        // A matched blow during a reaction replaces CurrentHit and the hash, so Update then waits
        // for the newest state.
        reacting = true;
        CurrentHit = reaction;
        m_currentHash = sky::Animator::StringToHash(reaction.State);
        if (sky::Animator* animator = ThisAnimator.Get())
            animator->CrossFade(m_currentHash, 0.0f);
        PlayOnce(reaction.ReactionClip);
        return;
    }
    Hit();
}

void EnemyReactionController::Hit() {
    if (sky::Animator* animator = ThisAnimator.Get())
        animator->CrossFade(kDefaultStaggerHash, 0.0f);
    PlayOnce(DefaultClip);
}

void EnemyReactionController::PlayOnce(const std::shared_ptr<const sky::AudioClip>& clip) {
    sky::AudioSource* audio = ThisAudio.Get();
    // Clip and source are both optional; without either the blow is silent.
    if (clip && audio)
        audio->PlayOneShot(clip);
}

}  // namespace skyline
