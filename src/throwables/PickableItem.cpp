/*
 * Caches the rigid body in Awake, so Rb() needs no search.
 */
#include "throwables/PickableItem.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace skyline {

void PickableItem::Awake() {
    rb = GetGameObject().GetComponent<sky::Rigidbody>();
}

}  // namespace skyline
