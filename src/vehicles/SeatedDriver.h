#pragma once
// A vehicle's own driver figure (a mannequin with a ragdoll) while it sits at the wheel, and the moment it is
// thrown out: shared by cars and bikes.
//
// Seated, the figure holds the seat point's pose and its ragdoll is off (nothing of it is in the physics
// world, so it cannot push the vehicle it sits in). Thrown out, it leaves the vehicle, its animators stop,
// its ragdoll and every body and collider under it come alive so it falls limp, it cries out (a clip chosen
// at random; none when the vehicle has no clips) and it is removed `kRemoveAfter` seconds later.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Transform.h"

namespace sky {
class World;
}

namespace skyline {

class SeatedDriver {
public:
    /// Seconds a thrown-out driver lies in the street before it is removed.
    static constexpr float kRemoveAfter = 10.0f;

    /// One frame of a vehicle's own driver: while `driving` it holds the seat's pose; otherwise it is thrown
    /// out (from `throwFrom`'s pose when given, else from where it sits) and `driver` is cleared, so it
    /// happens once.
    static void Follow(sky::Ref<sky::Transform>& driver, bool driving, const sky::Transform* seat,
                       const sky::Transform* throwFrom,
                       const std::vector<std::shared_ptr<const sky::AudioClip>>& deathSoundClips,
                       sky::World& world);

private:
    static void ThrowOut(sky::Transform& driver, const sky::Transform* from,
                         const std::vector<std::shared_ptr<const sky::AudioClip>>& deathSoundClips,
                         sky::World& world);
};

}  // namespace skyline
