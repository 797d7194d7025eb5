/*
 * Walks a level's chain of objectives and fades the screen between them. InitObjeiveMech arms the
 * chain, after which EnemyKilled and Progressed both lead to Advance, which either starts a
 * transition or reports the win. Update then drives the transition frame by frame: FadingIn, the
 * object swap in OutOfViewProcess, then FadingOut. Progress moves at once while m_shownObjective
 * follows at the swap, so the rules of play run ahead of what is on show.
 */
#include "missions/ObjectiveHandler.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace skyline {

namespace {
// Chain().All.front() and back() are used without a check, which is why an empty chain is refused.
// An empty list of levels passes, and InitObjeiveMech deals with that case itself.
bool EveryChainIsPlayable(const std::vector<Level>& levels) {
    return std::all_of(levels.begin(), levels.end(), [](const Level& level) {
        return !level.All.empty() &&
               std::all_of(level.All.begin(), level.All.end(), [](const Objective& objective) {
                   return objective.type != ObjectiveTypes::Kill || !objective.AsociatedObjects.empty();
               });
    });
}
}  // namespace

sky::Ref<ObjectiveHandler> ObjectiveHandler::instance;

void ObjectiveHandler::Describe(sky::TypeBuilder<ObjectiveHandler>& t) {
    using H = ObjectiveHandler;
    t.Field("AllObjectives", &H::AllObjectives, EveryChainIsPlayable,
            "levels that each have at least one objective, every kill objective with at least one object");
    t.Field("toFade", &H::toFade);
    t.Field("currentLevel", &H::currentLevel);
    t.Field("Started", &H::Started);
    t.Field("Progress", &H::Progress);
    t.Field("Enemies", &H::Enemies);
    t.Field("fading", &H::fading);
    t.Field("fadeIn", &H::fadeIn);
    t.Field("fadeOut", &H::fadeOut);
    t.Operation("InitObjeiveMech", &H::InitObjeiveMech);
    t.Operation("Progressed", &H::Progressed);
    t.Operation("EnemyKilled", &H::EnemyKilled);
    t.Operation("FadingIn", &H::FadingIn);
    t.Operation("FadingOut", &H::FadingOut);
    t.Operation("OutOfViewProcess", &H::OutOfViewProcess);
}

void ObjectiveHandler::Awake() {
    instance = this;
}

void ObjectiveHandler::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void ObjectiveHandler::Start() {
    // An intro without points ends, and arms the chain, as soon as it is switched on: possibly before this
    // first frame. That chain stays armed.
    if (Started)
        return;
    currentLevel = GlobalScripts::CurrentLevel();
}

void ObjectiveHandler::Update() {
    // One direction runs per frame: when FadingIn turns the fade around, FadingOut begins on the
    // next frame.
    if (!Started || !fading)
        return;
    if (fadeIn)
        FadingIn();
    else if (fadeOut)
        FadingOut();
}

const Objective* ObjectiveHandler::CurrentObjective() const {
    // Started is tested first because ObjectiveCount indexes AllObjectives by currentLevel, which
    // InitObjeiveMech brings into range when it arms the chain. After a win Progress equals the
    // count, so the result is null and later reports are dropped.
    if (!Started || Progress < 0 || Progress >= ObjectiveCount())
        return nullptr;
    return &Chain().All[static_cast<size_t>(Progress)];
}

void ObjectiveHandler::InitObjeiveMech() {
    if (AllObjectives.empty()) {
        sky::Log::Warning(sky::Concat("ObjectiveHandler on '", GetGameObject().Path(),
                                      "': no objective chains (AllObjectives is empty); the level cannot be won"));
        return;
    }
    // A level beyond the table plays the last chain rather than reading past it.
    currentLevel = std::min(GlobalScripts::CurrentLevel(), static_cast<int>(AllObjectives.size()) - 1);
    Progress = 0;
    m_shownObjective = 0;
    Started = true;
    // Arming again also drops a transition that was still running; the overlay goes back to
    // transparent and hidden with it.
    fading = fadeIn = fadeOut = false;
    if (toFade) {
        SetOverlayAlpha(0.0f);
        toFade->GetGameObject().SetActive(false);
    }
    const Objective& first = Chain().All.front();
    if (first.type == ObjectiveTypes::Kill)
        Enemies = static_cast<int>(first.AsociatedObjects.size());
    ShowObjects(first);
}

// Deaths are counted, not matched to the listed objects. With three objects Enemies goes 3, 2, 1,
// 0, and the third death advances the chain, whichever enemies died.
void ObjectiveHandler::EnemyKilled() {
    const Objective* objective = CurrentObjective();
    if (!objective || objective->type != ObjectiveTypes::Kill)
        return;
    Enemies -= 1;
    if (Enemies > 0)
        return;
    Advance(false);
}

void ObjectiveHandler::Progressed() {
    if (!InPlay())
        return;
    Advance(true);
}

// In a chain of three, clearing index 1 makes 2 current and starts a fade; clearing index 2 raises
// Progress to 3, which is past the end and means the level is won.
void ObjectiveHandler::Advance(bool atCheckpoint) {
    Progress += 1;
    if (Progress < ObjectiveCount()) {
        const Objective& next = Chain().All[static_cast<size_t>(Progress)];
        if (next.type == ObjectiveTypes::Kill)
            Enemies = static_cast<int>(next.AsociatedObjects.size());
        StartTransition();
        return;
    }
    // Won. At a checkpoint the objects of the last objective marked for it are hidden; after a kill they stay.
    if (atCheckpoint)
        HideObjectsLeft(Chain().All.back());
    ReportWin();
}

void ObjectiveHandler::ReportWin() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        sky::Log::Warning(sky::Concat("ObjectiveHandler on '", GetGameObject().Path(),
                                      "': level won, but the scene has no GameManager to reward it"));
        return;
    }
    // With four chains, index 3 is the last level. Levels beyond the table were clamped to that
    // index when the chain was armed, so they count as last too.
    const bool lastLevel = currentLevel + 1 >= static_cast<int>(AllObjectives.size());
    if (lastLevel)
        manager->OnSuccessAfter(true);
    else
        manager->OnSuccessAfter();
}

// May be called while a fade is running. The alpha is left as it is, so an overlay halfway through
// clearing darkens again from that value instead of jumping.
void ObjectiveHandler::StartTransition() {
    if (toFade)
        toFade->GetGameObject().SetActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

void ObjectiveHandler::FadingIn() {
    if (!toFade) {
        // Without an overlay the swap happens at once.
        fadeIn = fadeOut = fading = false;
        OutOfViewProcess();
        return;
    }
    const float alpha = toFade->GetColor().a;
    if (alpha < 1.0f) {
        // Alpha grows by the frame time, so a full fade takes about one second. The cap stops it
        // at exactly 1, and the swap waits for the call after that.
        SetOverlayAlpha(std::min(1.0f, alpha + GetWorld().GetTime().DeltaTime()));
        return;
    }
    fadeIn = false;
    fadeOut = true;
    OutOfViewProcess();
}

void ObjectiveHandler::FadingOut() {
    if (!toFade) {
        fadeIn = fadeOut = fading = false;
        return;
    }
    const float alpha = toFade->GetColor().a;
    if (alpha > 0.0f) {
        SetOverlayAlpha(std::max(0.0f, alpha - GetWorld().GetTime().DeltaTime()));
        return;
    }
    fadeOut = fading = fadeIn = false;
    toFade->GetGameObject().SetActive(false);
}

void ObjectiveHandler::OutOfViewProcess() {
    if (!Started)
        return;
    // More than one objective may have been cleared during one fade: every one left hides its objects.
    const int current = std::min(Progress, ObjectiveCount() - 1);
    // If objectives 0 and 1 were both cleared during one fade, both are hidden here and 2 is
    // shown. Hiding comes before showing, so an object shared by an old objective and the current
    // one ends up visible.
    for (int left = m_shownObjective; left < current; ++left)
        HideObjectsLeft(Chain().All[static_cast<size_t>(left)]);
    ShowObjects(Chain().All[static_cast<size_t>(current)]);
    m_shownObjective = current;
}

// Callers must have checked toFade, which is used here without a test.
void ObjectiveHandler::SetOverlayAlpha(float alpha) {
    sky::Color color = toFade->GetColor();
    color.a = alpha;
    toFade->SetColor(color);
}

void ObjectiveHandler::ShowObjects(const Objective& objective) const {
    for (const AssociatedObject& entry : objective.AsociatedObjects) {
        // An entry without an object shows nothing, yet it still counts towards the kills
        // required, since that number is the size of the list.
        if (entry.AObject)
            entry.AObject->SetActive(true);
    }
}

void ObjectiveHandler::HideObjectsLeft(const Objective& objective) const {
    for (const AssociatedObject& entry : objective.AsociatedObjects) {
        if (entry.DisableOnNext && entry.AObject)
            entry.AObject->SetActive(false);
    }
}

}  // namespace skyline
