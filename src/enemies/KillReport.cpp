#include "enemies/KillReport.h"

#include "flow/GameManager.h"
#include "missions/ObjectiveHandler.h"

namespace skyline {

void ReportKill() {
    GameManager::instance->CountDeadAI += 1;
    ObjectiveHandler::instance->EnemyKilled();
}

}  // namespace skyline
