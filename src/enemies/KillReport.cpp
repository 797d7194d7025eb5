#include "enemies/KillReport.h"

#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "missions/ObjectiveHandler.h"

namespace skyline {

void ReportKill(const sky::GameObject& enemy) {
    GameManager::instance->CountDeadAI += 1;
    sky::Log::Info(sky::Concat("kill report: ", enemy.Path(), " (", GameManager::instance->CountDeadAI,
                               " this level)"));
    ObjectiveHandler::instance->EnemyKilled();
}

}  // namespace skyline
