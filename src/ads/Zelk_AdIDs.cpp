#include "ads/Zelk_AdIDs.h"

namespace skyline {

bool Zelk_AdIDs::Check_Banner = true;
bool Zelk_AdIDs::Check_FullScreen = true;
bool Zelk_AdIDs::Check_Native = true;
bool Zelk_AdIDs::Check_Analytics = false;

}  // namespace skyline
