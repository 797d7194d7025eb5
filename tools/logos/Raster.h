#pragma once
// A picture being painted: straight-alpha RGBA in floats, with shapes filled by their coverage of each pixel
// (4 × 4 samples, so edges are smooth) and composited "over" what is there. Shapes are given as inside-tests
// in pixel coordinates (x right, y down), so any outline a recipe can describe can be filled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace logos {

struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

/// Whether the point (x, y) is inside a shape.
using Inside = std::function<bool(float x, float y)>;
/// The colour of a shape at a point (for gradients).
using Paint = std::function<Colour(float x, float y)>;

class Raster {
public:
    Raster(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Colour At(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }

    /// Composites `paint` over every pixel of the box [x0, x1) × [y0, y1) in proportion to how much of it
    /// `inside` covers.
    void Fill(const Inside& inside, const Paint& paint, int x0, int y0, int x1, int y1);
    void Fill(const Inside& inside, Colour colour, int x0, int y0, int x1, int y1);
    /// Composites `colour` at coverage `alpha` (0..1) onto one pixel.
    void Blend(int x, int y, Colour colour, float alpha);

    /// 8-bit RGBA rows, top row first.
    std::vector<uint8_t> Bytes() const;
    /// Writes a PNG; false with `error` naming the file.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// Shapes.
Inside Box(float x0, float y0, float x1, float y1);
Inside RoundedBox(float x0, float y0, float x1, float y1, float radius);
Inside Disc(float cx, float cy, float radius);
/// A convex or concave polygon (even-odd rule), corners in order.
Inside Polygon(std::vector<float> xy);
Inside Without(Inside shape, Inside hole);

/// A vertical blend from `top` at y0 to `bottom` at y1.
Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1);

}  // namespace logos
