/*
 * Adds a click handler for the facade's RateUs to the button on the same object, once at Start; a
 * missing button or facade leaves a warning instead.
 */
#include "ads/RateUS.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace skyline {

void RateUS::Describe(sky::TypeBuilder<RateUS>&) {}

void RateUS::Start() {
    sky::Button* button = GetComponent<sky::Button>();
    Zelk_Ads* ads = Zelk_Ads::Instance(GetWorld());
    if (!button || !ads) {
        sky::Log::Warning(sky::Concat(GetGameObject().Path(), "#RateUS: needs a Button on its object and a Zelk_Ads in "
                                      "the scene; the button stays unbound"));
        return;
    }
    // The operation is given by name, so the text must match the one registered in
    // Zelk_Ads::Describe.
    button->onClick.push_back({sky::Ref<sky::Component>(ads), "RateUs", {}});
}

}  // namespace skyline
