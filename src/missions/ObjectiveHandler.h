#pragma once
// The play scene's objective tracker. It walks the objective chain of the level being played: the level
// intro arms objective 0 (InitObjeiveMech), enemy deaths count against a kill objective (EnemyKilled),
// checkpoints clear the others (Progressed), and between objectives the screen fades to black while the
// objects of the old objective are hidden and those of the new one shown. Clearing the last objective wins
// the level (GameManager::OnSuccessAfter). Enemies, checkpoints and intros reach it only through `instance`.
//
// Reports that cannot belong to the level in play are ignored: before the chain is armed (a death during
// the intro), and after its last objective (a death after the win). A kill objective's count is set the
// moment it becomes current, so a death during the fade counts against it.

#include <vector>

#include "missions/Objective.h"
#include "platform/scene/Component.h"

namespace sky {
class Image;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class ObjectiveHandler : public sky::Behaviour {
    SKY_COMPONENT(ObjectiveHandler, sky::Behaviour)

public:
    /// Content fields under the names below; operations "InitObjeiveMech", "Progressed", "EnemyKilled",
    /// "FadingIn", "FadingOut", "OutOfViewProcess".
    static void Describe(sky::TypeBuilder<ObjectiveHandler>& t);

    /// The current play scene's tracker; set when it is created.
    static sky::Ref<ObjectiveHandler> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Arms the level being played: objective 0 becomes current and its objects are shown.
    void InitObjeiveMech();
    /// The hero reached a checkpoint: the current objective is cleared, whatever its kind.
    void Progressed();
    /// One enemy died somewhere; counts against the current objective when it is a kill objective.
    void EnemyKilled();
    /// One frame of the overlay becoming opaque; the objects are swapped once it is.
    void FadingIn();
    /// One frame of the overlay becoming transparent again.
    void FadingOut();
    /// While the screen is black: hides the objects of the objectives left, shows those of the current one.
    void OutOfViewProcess();

    /// The objective currently played, or null when the chain is not armed or already won.
    const Objective* CurrentObjective() const;

    std::vector<Level> AllObjectives;  ///< entry i: the chain of level index i
    sky::Ref<sky::Image> toFade;       ///< the overlay; active only while a transition runs
    int currentLevel = 0;              ///< level index whose chain is played
    bool Started = false;              ///< the chain is armed
    int Progress = 0;                  ///< index of the current objective in the chain
    int Enemies = 0;                   ///< kills still needed by the current kill objective
    bool fading = false;               ///< a transition is running
    bool fadeIn = false;               ///< the overlay is becoming opaque
    bool fadeOut = false;              ///< the overlay is becoming transparent

private:
    const Level& Chain() const { return AllObjectives[static_cast<size_t>(currentLevel)]; }
    int ObjectiveCount() const { return static_cast<int>(Chain().All.size()); }
    bool InPlay() const { return CurrentObjective() != nullptr; }
    /// The current objective is cleared: the next becomes current, or the level is won.
    void Advance(bool atCheckpoint);
    void StartTransition();
    void SetOverlayAlpha(float alpha);
    void ShowObjects(const Objective& objective) const;
    void HideObjectsLeft(const Objective& objective) const;
    void ReportWin();

    int m_shownObjective = 0;  ///< the objective whose objects are on show (lags Progress during a fade)
};

}  // namespace skyline
