/*
 * Turns shapes into pixels and pixels into a PNG. Fill tests each pixel of its box against an
 * inside-test, takes one colour from the paint and passes the coverage to Blend, which changes the
 * stored picture. Shapes and paints are closures that own copies of their values, so they can be
 * combined, returned and kept freely. Bytes converts the float picture to 8 bits, and WritePng
 * encodes and stores that.
 */
#include "Raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace logos {

namespace {

constexpr int kSamples = 4;  ///< per side of a pixel

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Starts fully transparent. The product of the sides is taken as an int and must fit one.
Raster::Raster(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width * height), Colour{0, 0, 0, 0}) {}

void Raster::Blend(int x, int y, Colour colour, float alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    Colour& dst = m_pixels[static_cast<size_t>(y * m_width + x)];
    const float a = Clamp01(colour.a * alpha);
    // Half coverage over an opaque pixel gives 0.5 + 1 × 0.5 = 1, so it stays opaque.
    const float outA = a + dst.a * (1.0f - a);
    // Nothing visible results, and the mix below would divide by zero.
    if (outA <= 0.0f)
        return;
    // Weights each colour by its alpha and divides by the total, since colours are stored
    // unmultiplied. Over an empty pixel this gives the source colour unchanged.
    const auto mix = [&](float src, float under) { return (src * a + under * dst.a * (1.0f - a)) / outA; };
    dst = {mix(colour.r, dst.r), mix(colour.g, dst.g), mix(colour.b, dst.b), outA};
}

void Raster::Fill(const Inside& inside, const Paint& paint, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel along each axis.
                    if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                               static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples))
                        ++hits;
                }
            }
            if (hits > 0) {
                const float cx = static_cast<float>(x) + 0.5f;
                const float cy = static_cast<float>(y) + 0.5f;
                // The paint is asked once, at the pixel's centre; 8 hits of 16 give a coverage of
                // 0.5.
                Blend(x, y, paint(cx, cy), static_cast<float>(hits) / (kSamples * kSamples));
            }
        }
    }
}

void Raster::Fill(const Inside& inside, Colour colour, int x0, int y0, int x1, int y1) {
    Fill(inside, [colour](float, float) { return colour; }, x0, y0, x1, y1);
}

std::vector<uint8_t> Raster::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(m_pixels.size() * 4);
    for (const Colour& c : m_pixels) {
        // Rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
        for (float v : {c.r, c.g, c.b, c.a})
            bytes.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)));
    }
    return bytes;
}

bool Raster::WritePng(const std::string& path, std::string& error) const {
    const std::vector<uint8_t> bytes = Bytes();
    std::vector<uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // Encoding goes to memory first, so a failure here leaves the file on disk untouched.
    if (!stbi_write_png_to_func(append, &png, m_width, m_height, 4, bytes.data(), m_width * 4)) {
        error = "logos: cannot encode " + path + " as PNG";
        return false;
    }
    // Written by us: stb's own file writer does not report a failed write.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Buffered bytes may only reach the disk on closing, so a failed close counts as a failed
    // write.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        error = "logos: cannot write " + path;
    return written;
}

Inside Box(float x0, float y0, float x1, float y1) {
    // The right and bottom edges are excluded, so boxes that share an edge never both claim a
    // sample.
    return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Inside RoundedBox(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
            return false;
        // The distance past the inner box whose corners are the arcs' centres, 0 between them.
        // With radius 3, a point 1 pixel in from both sides gives 4 + 4 = 8, within 9, and is
        // inside; at 0.5 pixels the sum is 12.5 and it is outside.
        const float dx = std::max({x0 + radius - x, 0.0f, x - (x1 - radius)});
        const float dy = std::max({y0 + radius - y, 0.0f, y - (y1 - radius)});
        return dx * dx + dy * dy <= radius * radius;
    };
}

Inside Disc(float cx, float cy, float radius) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Inside Polygon(std::vector<float> xy) {
    return [xy = std::move(xy)](float x, float y) {
        bool inside = false;
        const size_t n = xy.size() / 2;
        // j trails i and starts at the last corner, which closes the outline.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // Counts the edges crossed to the right of the point; an odd count means inside. The
            // first test skips level edges, so the division never meets yj = yi.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    };
}

Inside Without(Inside shape, Inside hole) {
    return [shape = std::move(shape), hole = std::move(hole)](float x, float y) { return shape(x, y) && !hole(x, y); };
}

Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1) {
    return [=](float, float y) {
        // y0 and y1 must differ. Beyond them the clamp holds the end colours.
        const float t = Clamp01((y - y0) / (y1 - y0));
        const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
        return Colour{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), lerp(top.a, bottom.a)};
    };
}

}  // namespace logos
