/*
 * Counts the allowed seconds down by each frame's delta while enabled, pushing the remainder to
 * GameDialogs and telling GameManager once when it reaches zero.
 */
#include "missions/LevelTimer.h"

#include <algorithm>

#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void LevelTimer::Describe(sky::TypeBuilder<LevelTimer>& t) {
    t.Field(
        "seconds", &LevelTimer::seconds, [](float s) { return s > 0.0f && s <= 1e6f; },
        "a time allowed above 0 and at most 1e6 seconds");
}

// Enabling again restarts the full time, even after it ran out.
void LevelTimer::OnEnable() {
    m_left = seconds;
    m_ranOut = false;
    if (GameDialogs* dialogs = GameDialogs::instance.Get())
        dialogs->ShowTimeLeft(m_left);
}

void LevelTimer::OnDisable() {
    if (GameDialogs* dialogs = GameDialogs::instance.Get())
        dialogs->HideTimeLeft();
}

void LevelTimer::Update() {
    if (m_ranOut)
        return;
    // Clamped so the display and TimeLeft stop at zero: 0.01 left minus a 0.016 frame gives 0.
    m_left = std::max(0.0f, m_left - GetWorld().GetTime().DeltaTime());
    if (GameDialogs* dialogs = GameDialogs::instance.Get())
        dialogs->ShowTimeLeft(m_left);
    if (m_left > 0.0f)
        return;
    // Latched before the call, so time-up is reported once until OnEnable clears it.
    m_ranOut = true;
    if (GameManager* manager = GameManager::instance.Get())
        manager->OnTimeUp();
}

}  // namespace skyline
