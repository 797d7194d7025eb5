/*
 * Switches the referenced icon off on enable and on again on disable, whatever state the icon had
 * before; without a live reference both do nothing.
 */
#include "ads/IconOff.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void IconOff::Describe(sky::TypeBuilder<IconOff>& t) {
    t.Field("iconad", &IconOff::iconad);
}

void IconOff::OnEnable() {
    if (sky::GameObject* icon = iconad.Get())
        icon->SetActive(false);
}

void IconOff::OnDisable() {
    if (sky::GameObject* icon = iconad.Get())
        icon->SetActive(true);
}

}  // namespace skyline
