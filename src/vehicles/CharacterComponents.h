#pragma once
// The hero's walking parts, which the vehicle entry switches off while he sits in a vehicle.

#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FieldCodec.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

namespace skyline {

struct CharacterComponents {
    sky::Ref<sky::Rigidbody> myRigidbody;                      ///< kinematic while seated
    sky::Ref<sky::Collider> myCollider;                        ///< the body's solid collider
    sky::Ref<sky::NavMeshObstacle> myNavMeshObstacle;          ///< optional
    sky::Ref<ThirdPersonCharacter> myThirdPersonCharacter;     ///< the hero body
    sky::Ref<ThirdPersonUserControl> myThirdPersonUserControl;  ///< the hero input

    static void Describe(sky::RecordBuilder<CharacterComponents>& b) {
        b.Field("myRigidbody", &CharacterComponents::myRigidbody);
        b.Field("myCollider", &CharacterComponents::myCollider);
        b.Field("myNavMeshObstacle", &CharacterComponents::myNavMeshObstacle);
        b.Field("myThirdPersonCharacter", &CharacterComponents::myThirdPersonCharacter);
        b.Field("myThirdPersonUserControl", &CharacterComponents::myThirdPersonUserControl);
    }
};

}  // namespace skyline
