#include "flow/AnalyticsStartup.h"

#include "ads/Zelk_AdIDs.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/AnalyticsLogger.h"

namespace skyline {

void AnalyticsStartup::Describe(sky::TypeBuilder<AnalyticsStartup>&) {}

void AnalyticsStartup::Start() {
    // The logger is local (a file in the data folder, or memory), so it is always available to record.
    sky::AnalyticsLogger::Default().SetEnabled(true);
    Zelk_AdIDs::Check_Analytics = true;
}

}  // namespace skyline
