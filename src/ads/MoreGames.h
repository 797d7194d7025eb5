#pragma once
// Binds the button it sits on to the facade's MoreApps (the more-apps link) on the first frame.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MoreGames : public sky::Behaviour {
    SKY_COMPONENT(MoreGames, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<MoreGames>& t);

    void Start() override;

};

}  // namespace skyline
