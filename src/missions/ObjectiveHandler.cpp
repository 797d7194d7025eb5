#include "missions/ObjectiveHandler.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

sky::Ref<ObjectiveHandler> ObjectiveHandler::instance;

void ObjectiveHandler::Describe(sky::TypeBuilder<ObjectiveHandler>& t) {
    t.Operation("EnemyKilled", &ObjectiveHandler::EnemyKilled);
    t.Operation("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech);
}

void ObjectiveHandler::Awake() {
    instance = this;
}

void ObjectiveHandler::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void ObjectiveHandler::EnemyKilled() {
    sky::Log::Info("objectives: enemy killed (no objective chain yet)");
}

void ObjectiveHandler::InitObjeiveMech() {
    sky::Log::Info("objectives: first objective armed (no objective chain yet)");
}

}  // namespace skyline
