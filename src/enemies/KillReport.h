#pragma once
// The kill report every enemy sends from its own death handler, exactly once per enemy: the game manager's
// kill counter first, then the objective tracker.

namespace skyline {

/// Adds one to GameManager::instance->CountDeadAI, then calls ObjectiveHandler::instance->EnemyKilled().
void ReportKill();

}  // namespace skyline
