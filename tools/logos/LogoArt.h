#pragma once
// The game's two logos, painted from these recipes at build time: the title ("SKYLINE" over "VIGILANTE"
// beside a badge of three towers under a crescent moon) and the studio's mark (a moon over a rooftop line
// and the studio's name). The same sources and faces always give the same pictures.

#include "Raster.h"
#include "Wordmark.h"

namespace logos {

/// 1040 × 240, transparent round the art.
Raster TitleLogo(const Face& bold);
/// 760 × 380, transparent round the art.
Raster StudioLogo(const Face& bold, const Face& regular);

}  // namespace logos
