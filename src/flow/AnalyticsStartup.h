#pragma once
// Switches analytics on for the run on its first frame (in the first scene): collection is enabled and
// Zelk_AdIDs::Check_Analytics set. The logger records locally (a file in the data folder, or memory), so it
// has no dependencies to check or repair.

#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class AnalyticsStartup : public sky::Behaviour {
    SKY_COMPONENT(AnalyticsStartup, sky::Behaviour)

public:
    static void Describe(sky::TypeBuilder<AnalyticsStartup>& t);
    void Start() override;
};

}  // namespace skyline
