/*
 * Paints three pictures by laying filled shapes and words over one another, so the order of the
 * calls decides what hides what. Small helpers build the shapes, the colour blends and the rows of
 * towers, and the public functions place them at fixed pixel positions. The integer box given to
 * each Fill limits which pixels are tested, so it must enclose the shape or the shape is cut off.
 * The backdrop takes its random choices from one generator, which makes each draw depend on the
 * draws before it.
 */
#include "LogoArt.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace logos {

namespace {

// The screens' palette.
constexpr Colour kInk{0.07f, 0.08f, 0.10f, 1.0f};
constexpr Colour kWhite{0.96f, 0.97f, 0.98f, 1.0f};
constexpr Colour kMuted{0.66f, 0.71f, 0.76f, 1.0f};
constexpr Colour kTeal{0.0f, 0.69f, 0.66f, 1.0f};
constexpr Colour kPaleTeal{0.62f, 0.93f, 0.90f, 1.0f};
constexpr Colour kAmber{1.0f, 0.68f, 0.26f, 1.0f};
constexpr Colour kDeepAmber{0.93f, 0.45f, 0.16f, 1.0f};

/// A small deterministic generator (xorshift), so the backdrop is the same on every machine.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_state(seed) {}
    // Steps the state, then uses its remainder by 100000 to pick one of 100000 even steps from
    // `low` towards `high`. The state must not be 0, because the shifts would keep it there.
    float Between(float low, float high) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return low + (high - low) * static_cast<float>(m_state % 100000u) / 100000.0f;
    }

private:
    uint32_t m_state;
};

/// A sky blended through colour stops from the top (y = 0) down.
Paint SkyStops() {
    struct Stop {
        float y;
        Colour colour;
    };
    // Static, so the returned lambda can still read the table after this function has ended. The y
    // values must rise, since the search takes the first stop at or beyond y.
    static constexpr Stop kStops[] = {{0.0f, {0.06f, 0.06f, 0.15f, 1}},
                                      {260.0f, {0.19f, 0.10f, 0.24f, 1}},
                                      {430.0f, {0.45f, 0.19f, 0.21f, 1}},
                                      {560.0f, {0.68f, 0.37f, 0.20f, 1}},
                                      {720.0f, {0.80f, 0.50f, 0.24f, 1}}};
    return [](float, float y) {
        for (size_t i = 1; i < std::size(kStops); ++i) {
            // At y = 345 the search ends at i = 2, t is 85 / 170 = 0.5 and red is 0.32, halfway
            // from 0.19 to 0.45. The last segment also takes any y past the table, where the clamp
            // holds its end colour.
            if (y <= kStops[i].y || i + 1 == std::size(kStops)) {
                const Stop& a = kStops[i - 1];
                const Stop& b = kStops[i];
                const float t = std::clamp((y - a.y) / (b.y - a.y), 0.0f, 1.0f);
                const auto lerp = [t](float p, float q) { return p + (q - p) * t; };
                return Colour{lerp(a.colour.r, b.colour.r), lerp(a.colour.g, b.colour.g),
                              lerp(a.colour.b, b.colour.b), 1.0f};
            }
        }
        return kStops[0].colour;
    };
}

/// One row of towers standing on the bottom edge, with a share of their windows lit.
void TowerRow(Raster& raster, Dice& dice, Colour shade, float lowest, float highest, float narrowest, float widest,
              float litShare) {
    // Starts left of the picture and runs past its right edge, so the row has no bare ends.
    for (float x = -20.0f; x < 1300.0f;) {
        const float width = dice.Between(narrowest, widest);
        const float top = 720.0f - dice.Between(lowest, highest);
        const int x0 = static_cast<int>(x) - 1, x1 = static_cast<int>(x + width) + 2;
        raster.Fill(Box(x, top, x + width, 720.0f), shade, x0, static_cast<int>(top) - 1, x1, 720);
        if (dice.Between(0.0f, 1.0f) < 0.3f) {  // a mast on some roofs
            const float mast = x + width * dice.Between(0.3f, 0.7f);
            raster.Fill(Box(mast, top - 26.0f, mast + 3.0f, top), shade, static_cast<int>(mast) - 1,
                        static_cast<int>(top) - 28, static_cast<int>(mast) + 5, static_cast<int>(top) + 1);
        }
        // A row with a share of 0 makes no draws for windows.
        if (litShare > 0.0f) {
            // Windows of 8 × 11 pixels stand on a 16 × 22 grid, kept clear of roof, walls and
            // ground. A tower 80 wide gets columns 8, 24, 40 and 56 pixels from its left wall.
            for (float wy = top + 14.0f; wy + 12.0f < 712.0f; wy += 22.0f) {
                for (float wx = x + 8.0f; wx + 8.0f < x + width - 6.0f; wx += 16.0f) {
                    if (dice.Between(0.0f, 1.0f) >= litShare)
                        continue;
                    const Colour lit{1.0f, dice.Between(0.70f, 0.84f), dice.Between(0.36f, 0.50f), 0.92f};
                    raster.Fill(Box(wx, wy, wx + 8.0f, wy + 11.0f), lit, static_cast<int>(wx) - 1,
                                static_cast<int>(wy) - 1, static_cast<int>(wx) + 10, static_cast<int>(wy) + 13);
                }
            }
        }
        // Neighbours overlap by up to 10 pixels or stand up to 12 apart. `narrowest` must exceed
        // 10 so that x moves forward on every pass and the loop ends.
        x += width + dice.Between(-10.0f, 12.0f);
    }
}

// Cuts a smaller disc, moved right and up, out of the full one, which leaves the left and lower
// side. For radius 36 at (1040, 118) the hole has radius 30.6 and is centred on (1056.2, 107.2).
Inside Crescent(float cx, float cy, float radius) {
    return Without(Disc(cx, cy, radius), Disc(cx + radius * 0.45f, cy - radius * 0.3f, radius * 0.85f));
}

/// A tower with rows of lit windows cut out of it: x, width, top, bottom in pixels.
void Tower(Raster& raster, float x, float width, float top, float bottom, Colour colour) {
    Inside body = Box(x, top, x + width, bottom);
    // A tower 36 wide has panes 6.48 wide and about 9.07 high, in rows about 14.26 apart. Both
    // columns keep a fifth of the width from their wall.
    const float pane = width * 0.18f;
    for (float wy = top + width * 0.3f; wy + pane * 1.4f < bottom - width * 0.25f; wy += pane * 2.2f) {
        // Each cut wraps the shape made so far, so testing one point runs through the whole chain.
        // The holes are left unpainted and show what lies beneath.
        body = Without(std::move(body), Box(x + width * 0.2f, wy, x + width * 0.2f + pane, wy + pane * 1.4f));
        body = Without(std::move(body), Box(x + width * 0.62f, wy, x + width * 0.62f + pane, wy + pane * 1.4f));
    }
    raster.Fill(body, colour, static_cast<int>(x) - 1, static_cast<int>(top) - 1, static_cast<int>(x + width) + 2,
                static_cast<int>(bottom) + 2);
}

/// The title's badge: a shield rimmed in teal, the three towers and the moon inside, in a 200 × 232 box.
void Badge(Raster& raster, float left, float top) {
    // The outline pulled in by `inset` on every side, with its corners listed clockwise from the
    // left shoulder.
    const auto shield = [&](float inset) {
        const float l = left + inset, r = left + 200.0f - inset, t = top + inset, b = top + 232.0f - inset;
        const float mid = (l + r) * 0.5f;
        return Polygon({l, t + 18.0f, mid, t, r, t + 18.0f, r, b - 86.0f, mid, b, l, b - 86.0f});
    };
    const int x0 = static_cast<int>(left), y0 = static_cast<int>(top);
    raster.Fill(shield(0.0f), kTeal, x0, y0, x0 + 201, y0 + 233);
    // The same outline pulled in by 9 covers all but the teal rim.
    raster.Fill(shield(9.0f), VerticalGradient({0.13f, 0.11f, 0.24f, 1}, kInk, top, top + 232.0f), x0, y0, x0 + 201,
                y0 + 233);
    raster.Fill(Crescent(left + 140.0f, top + 58.0f, 22.0f), kAmber, x0, y0, x0 + 201, y0 + 233);
    // The three towers end at 176 below the badge's top, where the bar painted last begins.
    Tower(raster, left + 38.0f, 36.0f, top + 96.0f, top + 176.0f, kTeal);
    Tower(raster, left + 82.0f, 36.0f, top + 58.0f, top + 176.0f, kWhite);
    Tower(raster, left + 126.0f, 36.0f, top + 118.0f, top + 176.0f, kAmber);
    raster.Fill(Box(left + 30.0f, top + 176.0f, left + 170.0f, top + 184.0f), kTeal, x0, y0, x0 + 201, y0 + 233);
}

}  // namespace

Raster TitleLogo(const Face& bold) {
    Raster raster(1040, 240);
    Badge(raster, 4.0f, 4.0f);
    const WordStyle title{.pixels = 132.0f, .tracking = 2.0f, .slant = 0.16f, .outline = 5.0f, .outlineColour = kInk};
    // The 20 and 120 are rows of the picture, not of the word, because DrawWord passes picture
    // coordinates to the paint.
    DrawWord(raster, bold, "SKYLINE", title, 238.0f, 0.0f, VerticalGradient(kWhite, kPaleTeal, 20.0f, 120.0f));
    // A slanted teal bar joins the two words, as long as the title.
    const float barEnd = 250.0f + WordWidth(bold, "SKYLINE", title);
    // The lower edge lies 4 pixels further left than the upper one, which slants both ends.
    raster.Fill(Polygon({250.0f, 140.0f, barEnd, 140.0f, barEnd - 4.0f, 150.0f, 246.0f, 150.0f}), kTeal, 240, 136,
                static_cast<int>(barEnd) + 2, 154);
    const WordStyle subtitle{.pixels = 70.0f, .tracking = 17.0f, .slant = 0.16f, .outline = 3.0f, .outlineColour = kInk};
    DrawWord(raster, bold, "VIGILANTE", subtitle, 246.0f, 158.0f, VerticalGradient(kAmber, kDeepAmber, 165.0f, 225.0f));
    return raster;
}

Raster DuskBackdrop() {
    Raster raster(1280, 720);
    raster.Fill(Box(0, 0, 1280, 720), SkyStops(), 0, 0, 1280, 720);
    // The stars and both rows share this generator in turn, so a different number of stars would
    // also change the towers.
    Dice dice(7);
    for (int star = 0; star < 70; ++star) {
        // The draws are made in the order x, y, radius. The radius stays within 1.6, so the box of
        // 3 pixels either way encloses the star.
        const float x = dice.Between(0.0f, 1280.0f), y = dice.Between(0.0f, 300.0f), r = dice.Between(0.6f, 1.6f);
        raster.Fill(Disc(x, y, r), {1.0f, 0.97f, 0.92f, dice.Between(0.3f, 0.9f)}, static_cast<int>(x - 3),
                    static_cast<int>(y - 3), static_cast<int>(x + 4), static_cast<int>(y + 4));
    }
    raster.Fill(Crescent(1040.0f, 118.0f, 36.0f), {1.0f, 0.86f, 0.62f, 1.0f}, 1000, 78, 1080, 158);
    // The paler, unlit row goes first, so that the darker and generally lower front row covers its
    // feet.
    TowerRow(raster, dice, {0.17f, 0.12f, 0.24f, 1}, 150.0f, 340.0f, 50.0f, 110.0f, 0.0f);
    TowerRow(raster, dice, {0.05f, 0.05f, 0.09f, 1}, 90.0f, 260.0f, 70.0f, 150.0f, 0.18f);
    return raster;
}

Raster StudioLogo(const Face& bold, const Face& regular) {
    Raster raster(760, 380);
    // The gradient spans the moon exactly: 84 − 62 = 22 at its top and 84 + 62 = 146 at its
    // bottom.
    raster.Fill(Crescent(318.0f, 84.0f, 62.0f), VerticalGradient(kAmber, kDeepAmber, 22.0f, 146.0f), 250, 10, 390, 160);
    // A rooftop line: a run of roofs, a water tower and a spire.
    raster.Fill(Polygon({150, 214, 150, 196, 230, 196, 230, 184, 300, 184, 300, 200, 356, 200, 356, 170, 366, 150,
                         376, 170, 376, 200, 440, 200, 440, 178, 470, 178, 470, 192, 540, 192, 540, 206, 610, 206,
                         610, 214}),
                kWhite, 140, 140, 620, 220);
    raster.Fill(RoundedBox(448.0f, 160.0f, 462.0f, 178.0f, 3.0f), kWhite, 440, 150, 470, 182);
    const WordStyle name{.pixels = 50.0f, .tracking = 6.0f};
    // Measured in the style it is drawn in, so half of the leftover width centres it: a width of
    // 500 would start at 130.
    const float nameWidth = WordWidth(bold, "NIGHTWATCH STUDIO", name);
    DrawWord(raster, bold, "NIGHTWATCH STUDIO", name, (760.0f - nameWidth) * 0.5f, 236.0f, [](float, float) { return kWhite; });
    const WordStyle line{.pixels = 30.0f, .tracking = 1.0f};
    const float lineWidth = WordWidth(regular, "makers of rooftop games", line);
    DrawWord(raster, regular, "makers of rooftop games", line, (760.0f - lineWidth) * 0.5f, 314.0f,
             [](float, float) { return kMuted; });
    return raster;
}

}  // namespace logos
