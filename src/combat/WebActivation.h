#pragma once
// The web cocoon of a creature that died the web death: the cocoon object (a child, inactive until then) is
// shown a moment after the death, once; the component then removes itself so a second web death cannot
// schedule it again.

#include "platform/scene/Component.h"

namespace sky {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class WebActivation : public sky::Behaviour {
    SKY_COMPONENT(WebActivation, sky::Behaviour)

public:
    /// Content field "Web"; operations "ActivateWebAfter" (float), "AvtivateWeb".
    static void Describe(sky::TypeBuilder<WebActivation>& t);

    /// Shows the cocoon `time` seconds of game time from now.
    void ActivateWebAfter(float time);
    /// Shows the cocoon (if any) and removes this component.
    void AvtivateWeb();

    sky::Ref<sky::GameObject> Web;  ///< the cocoon, optional
};

}  // namespace skyline
