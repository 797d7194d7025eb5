/*
 * Shows a stored object after a delay and then removes the component that held the timer.
 */
#include "combat/WebActivation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void WebActivation::Describe(sky::TypeBuilder<WebActivation>& t) {
    t.Field("Web", &WebActivation::Web);
    t.Operation("ActivateWebAfter", &WebActivation::ActivateWebAfter);
    t.Operation("AvtivateWeb", &WebActivation::AvtivateWeb);
}

void WebActivation::ActivateWebAfter(float time) {
    // The string must match the operation name registered in Describe, spelling included.
    Invoke("AvtivateWeb", time);
}

void WebActivation::AvtivateWeb() {
    if (sky::GameObject* cocoon = Web.Get())
        cocoon->SetActive(true);
    GetWorld().Destroy(*this);
}

}  // namespace skyline
