#pragma once
// Binds the button it sits on to the facade's RateUs (the rate-us link) on the first frame.

#include "ads/AdPlacement.h"
#include "platform/scene/Component.h"
#include "platform/services/AdMediationService.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class RateUS : public sky::Behaviour {
    SKY_COMPONENT(RateUS, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<RateUS>& t);

    void Start() override;

};

}  // namespace skyline
