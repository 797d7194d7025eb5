/*
 * Ad formats start allowed and analytics starts off, so events logged before Check_Analytics is
 * switched on are dropped, not kept.
 */
#include "ads/Zelk_AdIDs.h"

#include "platform/services/AnalyticsLogger.h"

namespace skyline {

bool Zelk_AdIDs::Check_Banner = true;
bool Zelk_AdIDs::Check_FullScreen = true;
bool Zelk_AdIDs::Check_Native = true;
bool Zelk_AdIDs::Check_Analytics = false;

void Zelk_AdIDs::LogEvent(std::string_view name) {
    if (Check_Analytics)
        sky::AnalyticsLogger::Default().LogEvent(name);
}

}  // namespace skyline
