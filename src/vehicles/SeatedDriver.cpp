/*
 * Keeps a driver figure on its seat while the vehicle is driven, and otherwise turns it into a
 * loose ragdoll exactly once. Follow is the entry point and chooses between the two; ThrowOut does
 * the release and schedules the removal. The caller's `driver` ref is the only state: once it is
 * null, later calls do nothing.
 */
#include "vehicles/SeatedDriver.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace skyline {

void SeatedDriver::Follow(sky::Ref<sky::Transform>& driver, bool driving, const sky::Transform* seat,
                          const sky::Transform* throwFrom,
                          const std::vector<std::shared_ptr<const sky::AudioClip>>& deathSoundClips,
                          sky::World& world) {
    sky::Transform* figure = driver.Get();
    if (!figure)
        return;
    // A driven vehicle without a seat point leaves the figure where it is.
    if (driving) {
        if (seat)
            figure->SetPositionAndRotation(seat->Position(), seat->Rotation());
        return;
    }
    ThrowOut(*figure, throwFrom, deathSoundClips, world);
    driver = nullptr;
}

void SeatedDriver::ThrowOut(sky::Transform& driver, const sky::Transform* from,
                            const std::vector<std::shared_ptr<const sky::AudioClip>>& deathSoundClips,
                            sky::World& world) {
    if (from)
        driver.SetPositionAndRotation(from->Position(), from->Rotation());
    driver.SetParent(nullptr);
    sky::GameObject& figure = driver.GetGameObject();

    std::vector<sky::Animator*> animators;
    figure.GetComponentsInChildren(animators);
    // Animation stops before the ragdoll starts, so the two do not both pose the figure.
    for (sky::Animator* animator : animators)
        animator->SetEnabled(false);
    std::vector<sky::Ragdoll*> ragdolls;
    figure.GetComponentsInChildren(ragdolls, true);
    for (sky::Ragdoll* ragdoll : ragdolls) {
        ragdoll->SetEnabled(true);
        ragdoll->FollowDriver();
    }
    std::vector<sky::Rigidbody*> bodies;
    figure.GetComponentsInChildren(bodies);
    // A kinematic body ignores gravity and impacts, so each one must be released for the figure to
    // fall.
    for (sky::Rigidbody* body : bodies)
        body->SetIsKinematic(false);
    std::vector<sky::Collider*> colliders;
    figure.GetComponentsInChildren(colliders, true);
    for (sky::Collider* collider : colliders)
        collider->SetEnabled(true);

    sky::AudioSource* voice = figure.GetComponent<sky::AudioSource>();
    // The empty test also protects the draw below, which needs at least one index: three clips
    // give a pick of 0, 1 or 2.
    if (voice && !deathSoundClips.empty()) {
        const int pick = world.GetRandom().RangeExclusive(0, static_cast<int>(deathSoundClips.size()));
        voice->PlayOneShot(deathSoundClips[static_cast<size_t>(pick)]);
    }
    world.Destroy(figure, kRemoveAfter);
}

}  // namespace skyline
