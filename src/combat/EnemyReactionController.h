#pragma once
// A creature's stagger when it is struck. A blow whose kind is in the reaction table plays that entry's
// state and holds the creature "reacting" (no attacks, limb hit boxes off) until the state is 90 % through
// on ReactionLayer; any other blow plays the default stagger, which never holds the creature.

#include <memory>
#include <vector>

#include "combat/HitReaction.h"
#include "platform/scene/Component.h"

namespace sky {
class Animator;
class AudioClip;
class AudioSource;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class EnemyReactionController : public sky::Behaviour {
    SKY_COMPONENT(EnemyReactionController, sky::Behaviour)

public:
    /// The stagger every unmatched blow plays.
    static constexpr const char* kDefaultStagger = "KB_Hit_p_HighFront_Weak";

    /// Content fields "ThisAnimator", "ThisAudio", "DefaultClip", "hitReactions", "reacting", "CurrentHit",
    /// "ReactionLayer"; operation "Hit" (a Hits number).
    static void Describe(sky::TypeBuilder<EnemyReactionController>& t);

    void Start() override;
    /// Ends the reaction in the first frame its state is past 0.9 on ReactionLayer.
    void Update() override;

    /// A blow of kind `hit`: the first table entry for it, else the default stagger.
    void Hit(Hits hit);
    /// The default stagger; the reacting flag is left as it is.
    void Hit();

    sky::Ref<sky::Animator> ThisAnimator;                ///< the owner's animator (first frame)
    sky::Ref<sky::AudioSource> ThisAudio;                ///< the owner's audio source (first frame)
    std::shared_ptr<const sky::AudioClip> DefaultClip;   ///< optional sound of the default stagger
    std::vector<HitReaction> hitReactions;               ///< blow kind → reaction state and sound
    bool reacting = false;                               ///< a matched reaction is playing
    HitReaction CurrentHit;                              ///< the reaction playing now
    int ReactionLayer = 0;                               ///< layer on which the reaction's end is watched

private:
    void HitByNumber(int hit) { Hit(static_cast<Hits>(hit)); }
    void PlayOnce(const std::shared_ptr<const sky::AudioClip>& clip);

    int m_currentHash = 0;  ///< CurrentHit.State, hashed when the reaction starts
};

}  // namespace skyline
