/*
 * Reports progress to the objective handler when an object tagged Player collides with it, then
 * turns its own object off.
 */
#include "missions/CheckPoint.h"

#include "missions/ObjectiveHandler.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

namespace skyline {

void CheckPoint::OnCollisionEnter(const sky::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player"))
        return;
    if (ObjectiveHandler* handler = ObjectiveHandler::instance.Get())
        handler->Progressed();
    // Runs without a handler too, so the touch is used up either way.
    GetGameObject().SetActive(false);
}

}  // namespace skyline
