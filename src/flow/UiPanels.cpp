/*
 * Switches scene objects on and off for the screens, handing the change to an object's PanelFade
 * where it has one.
 */
#include "flow/UiPanels.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/PanelFade.h"

namespace skyline::UiPanels {

// Show and Hide both end here, so the choice between fading and switching at once is made in one
// place.
void SetShown(const sky::Ref<sky::GameObject>& panel, bool shown) {
    sky::GameObject* object = panel.Get();
    if (!object)
        return;
    sky::PanelFade* fade = object->GetComponent<sky::PanelFade>();
    if (!fade) {
        object->SetActive(shown);
    } else if (shown) {
        fade->FadeIn();
    } else {
        fade->FadeOut();
    }
}

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
    if (sky::GameObject* target = object.Get())
        target->SetActive(active);
}

void Show(const sky::Ref<sky::GameObject>& panel) {
    SetShown(panel, true);
}

void Hide(const sky::Ref<sky::GameObject>& panel) {
    SetShown(panel, false);
}

}  // namespace skyline::UiPanels
