#pragma once
// The switches of the advertising library, one value per process: which ad formats may be shown, and
// whether analytics events are logged (switched on by the analytics start-up once the service is ready).

#include <string_view>

namespace skyline {

class Zelk_AdIDs {
public:
    /// Logs the analytics event `name`, only while Check_Analytics is on.
    static void LogEvent(std::string_view name);

    static bool Check_Banner;      ///< banners may be shown
    static bool Check_FullScreen;  ///< interstitials may be shown
    static bool Check_Native;      ///< native ads may be shown
    static bool Check_Analytics;   ///< analytics events are logged
};

}  // namespace skyline
