/*
 * Hands the component classes of the UI module to the type registry, one Register call per class,
 * so that a single call makes them all known.
 */
#include "platform/ui/UiTypes.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/PanelFade.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFollower.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

void RegisterUiTypes(TypeRegistry& registry) {
    // A component class added to the module needs its own line here, since nothing in this
    // function discovers classes.
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<Button>();
    registry.Register<Text>();
    registry.Register<Image>();
    registry.Register<Slider>();
    registry.Register<PanelFade>();
    registry.Register<Minimap>();
    registry.Register<MinimapMarker>();
    registry.Register<ScreenFollower>();
    registry.Register<ScrollView>();
}

}  // namespace sky
