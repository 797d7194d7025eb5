/*
 * Draws words in two stages: the text becomes a mask of coverage values, and the mask is then
 * blended into the picture row by row with a slant. An outline is the same mask grown outwards and
 * blended first, so the letters cover its middle. WordWidth and DrawWord lay text out through the
 * same code, so a measured width matches what is drawn. Face keeps only the file's bytes; the font
 * is set up from them again on each call.
 */
#include "Wordmark.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace logos {

namespace {

/// The letters as coverage 0..1 in a box with `margin` pixels round them; the baseline at `baseline`.
struct Mask {
    int width = 0;
    int height = 0;
    float baseline = 0.0f;
    std::vector<float> coverage;

    // Reads as empty outside the box, so growing and slanting can look past the edges without
    // tests of their own.
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0f;
        return coverage[static_cast<size_t>(y * width + x)];
    }
};

Mask Rasterise(const stbtt_fontinfo& font, const std::string& text, const WordStyle& style, int margin) {
    const float scale = stbtt_ScaleForPixelHeight(&font, style.pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    Mask mask;
    // The ascent is measured up from the baseline, so this puts the tallest letters just below the
    // top margin.
    mask.baseline = static_cast<float>(margin) + static_cast<float>(ascent) * scale;
    float pen = static_cast<float>(margin);
    std::vector<float> advances;
    // Each byte is taken as one character code, so a character stored in several bytes would come
    // out as several letters.
    for (unsigned char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        // Tracking follows the last letter too, and so counts in the width.
        advances.push_back(static_cast<float>(advance) * scale + style.tracking);
    }
    float width = 0.0f;
    for (float a : advances) width += a;
    mask.width = static_cast<int>(std::ceil(width)) + 2 * margin;
    // The descent is negative below the baseline, so subtracting it adds its depth.
    mask.height = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale)) + 2 * margin;
    mask.coverage.assign(static_cast<size_t>(mask.width * mask.height), 0.0f);
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        // The glyph is drawn at the fraction of a pixel where the pen stands, and the whole part
        // places it below. A pen at 10.25 gives a shift of 0.25 and column 10.
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&font, c, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has no bitmap but still moves the pen.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(static_cast<size_t>(w * h));
            stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), w, h, w, scale, scale, shift, 0.0f, c);
            const int left = static_cast<int>(std::floor(pen)) + x0;
            const int top = static_cast<int>(std::lround(mask.baseline)) + y0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int mx = left + x, my = top + y;
                    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height)
                        continue;
                    float& m = mask.coverage[static_cast<size_t>(my * mask.width + mx)];
                    // Keeps the larger value where neighbouring glyph boxes overlap, so coverage
                    // never exceeds 1.
                    m = std::max(m, static_cast<float>(glyph[static_cast<size_t>(y * w + x)]) / 255.0f);
                }
            }
        }
        pen += advances[i];
    }
    return mask;
}

/// The mask grown by `radius` pixels (the largest coverage within a disc), for outlines.
Mask Grow(const Mask& mask, float radius) {
    Mask grown = mask;
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    // Fades the rim over one pixel. For a radius of 5, a neighbour at distance 4
                    // counts in full, at 5 by half and from 5.5 on not at all.
                    const float reach = radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (reach > 0.0f)
                        best = std::max(best, mask.At(x + dx, y + dy) * std::min(reach, 1.0f));
                }
            }
            grown.coverage[static_cast<size_t>(y * mask.width + x)] = best;
        }
    }
    return grown;
}

/// Composites a mask into the picture at (x, y), slanted about its baseline.
void Composite(Raster& raster, const Mask& mask, float slant, float x, float y, const Paint& paint) {
    // The sideways room that the top row needs, added on both sides.
    const int reach = static_cast<int>(std::ceil(std::abs(slant) * mask.baseline));
    for (int my = 0; my < mask.height; ++my) {
        // Rows above the baseline move right for a positive slant, rows below it left. At 0.16, a
        // row 50 pixels up moves 8.
        const float shift = slant * (mask.baseline - static_cast<float>(my));
        for (int px = -reach; px < mask.width + reach; ++px) {
            // Sample the mask where the slanted pixel came from, blending the two neighbours.
            const float source = static_cast<float>(px) - shift;
            const int left = static_cast<int>(std::floor(source));
            const float t = source - static_cast<float>(left);
            const float coverage = mask.At(left, my) * (1.0f - t) + mask.At(left + 1, my) * t;
            if (coverage <= 0.0f)
                continue;
            const float cx = x + static_cast<float>(px);
            const float cy = y + static_cast<float>(my);
            // A fraction in x or y is dropped here, so words land on whole pixels. The paint gets
            // picture coordinates, so gradients are placed in the picture.
            raster.Blend(static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy)), paint(cx, cy), coverage);
        }
    }
}

// The font info keeps pointing into the face's bytes, so the face must stay alive and unchanged
// while it is used.
bool Init(const Face& face, stbtt_fontinfo& font) {
    return stbtt_InitFont(&font, face.Data(), stbtt_GetFontOffsetForIndex(face.Data(), 0)) != 0;
}

}  // namespace

bool Face::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // A file that cannot be opened reads as empty and is caught here too.
    if (m_bytes.empty() || !Init(*this, font)) {
        error = "logos: cannot read the TrueType face " + path;
        m_bytes.clear();
        return false;
    }
    return true;
}

float WordWidth(const Face& face, const std::string& text, const WordStyle& style) {
    stbtt_fontinfo font;
    if (!Init(face, font))
        return 0.0f;
    // No margin is added, so this is the sum of the advances, rounded up.
    return static_cast<float>(Rasterise(font, text, style, 0).width);
}

void DrawWord(Raster& raster, const Face& face, const std::string& text, const WordStyle& style, float x, float y,
              const Paint& paint) {
    stbtt_fontinfo font;
    if (!Init(face, font))
        return;
    // Leaves room for the outline to grow without being cut off: an outline of 5 gives 6 pixels.
    const int margin = static_cast<int>(std::ceil(style.outline)) + 1;
    const Mask mask = Rasterise(font, text, style, margin);
    // Takes the margin back off, so x and y mark the text's own corner whatever the outline.
    const float left = x - static_cast<float>(margin);
    const float top = y - static_cast<float>(margin);
    if (style.outline > 0.0f) {
        const Colour outline = style.outlineColour;
        Composite(raster, Grow(mask, style.outline), style.slant, left, top, [outline](float, float) { return outline; });
    }
    Composite(raster, mask, style.slant, left, top, paint);
}

}  // namespace logos
