#pragma once
// Words of a logo: a line of text rasterised from a TrueType face (stb_truetype) into a coverage mask,
// then composited into a picture with a fill, an outline grown round the letters and a forward slant.

#include <string>
#include <vector>

#include "Raster.h"

namespace logos {

class Face {
public:
    /// Reads a TrueType file; false with `error` naming it.
    bool Load(const std::string& path, std::string& error);
    const unsigned char* Data() const { return m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};

struct WordStyle {
    float pixels = 64.0f;      ///< the letters' height (ascent to descent)
    float tracking = 0.0f;     ///< extra pixels between letters
    float slant = 0.0f;        ///< x moved per pixel above the baseline (0.2: a sporty italic)
    float outline = 0.0f;      ///< pixels of outline round the letters (0: none)
    Colour outlineColour{0, 0, 0, 1};
};

/// The width in pixels `text` takes in `style` (before slant and outline).
float WordWidth(const Face& face, const std::string& text, const WordStyle& style);
/// Draws `text` with its top-left at (x, y) filled with `paint`.
void DrawWord(Raster& raster, const Face& face, const std::string& text, const WordStyle& style, float x, float y,
              const Paint& paint);

}  // namespace logos
