#pragma once
// The pictures of the screens around play, painted from these recipes at build time: the title ("SKYLINE"
// over "VIGILANTE" beside a badge of three towers under a crescent moon), the studio's mark (a moon over a
// rooftop line and the studio's name) and the backdrop of the city at dusk behind every screen. The same
// sources and faces always give the same pictures.

#include "Raster.h"
#include "Wordmark.h"

namespace logos {

/// 1040 × 240, transparent round the art.
Raster TitleLogo(const Face& bold);
/// 760 × 380, transparent round the art.
Raster StudioLogo(const Face& bold, const Face& regular);
/// 1280 × 720, opaque: a dusk sky with its first stars and the moon over two rows of towers, some windows lit.
Raster DuskBackdrop();

}  // namespace logos
