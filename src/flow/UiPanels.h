#pragma once
// Showing and hiding the panels of the screens around play: a panel with a PanelFade fades, any other
// object is switched at once (SetActive switches at once always). Unset references are skipped.

#include "platform/scene/GameObject.h"

namespace skyline::UiPanels {

void Show(const sky::Ref<sky::GameObject>& panel);
void Hide(const sky::Ref<sky::GameObject>& panel);
void SetShown(const sky::Ref<sky::GameObject>& panel, bool shown);
void SetActive(const sky::Ref<sky::GameObject>& object, bool active);

}  // namespace skyline::UiPanels
