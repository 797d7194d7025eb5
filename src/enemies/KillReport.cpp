#include "enemies/KillReport.h"

#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "missions/ObjectiveHandler.h"

namespace skyline {

void ReportKill(const sky::GameObject& enemy) {
    // A fight scene of its own may have neither referee (the hammer hero's has no objective chain): the kill
    // goes to those there are.
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        sky::Log::Info(sky::Concat("kill report: ", enemy.Path()));
    } else {
        manager->CountDeadAI += 1;
        sky::Log::Info(sky::Concat("kill report: ", enemy.Path(), " (", manager->CountDeadAI, " this level)"));
    }
    if (ObjectiveHandler* objectives = ObjectiveHandler::instance.Get())
        objectives->EnemyKilled();
}

}  // namespace skyline
