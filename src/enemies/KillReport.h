#pragma once
// The kill report every enemy sends from its own death handler, exactly once per enemy: the game manager's
// kill counter first, then the objective tracker.

namespace sky {
class GameObject;
}

namespace skyline {

/// Adds one to GameManager::instance->CountDeadAI, logs "kill report: <enemy's path> (<count> this level)",
/// then calls ObjectiveHandler::instance->EnemyKilled(). The referees learn nothing of who died.
void ReportKill(const sky::GameObject& enemy);

}  // namespace skyline
