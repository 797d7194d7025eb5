#pragma once
// Places the runs of a text inside its rectangle: words wrap at the rectangle's width, "\n" breaks a line,
// each line is aligned left, centred or right, pieces of different sizes share the line's bottom, and the
// block is centred vertically. Measuring is left to the caller (the font), so the layout runs without one.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/TextMarkup.h"

namespace sky {

/// A stretch of one run placed on one line; `x`, `y` are its top-left corner from the rectangle's.
struct TextPiece {
    std::string_view text;
    float size = 0.0f;  ///< pixels
    float x = 0.0f;
    float y = 0.0f;
};

class TextLayout {
public:
    /// Width in pixels of `text` drawn at `size` pixels.
    using Measure = std::function<float(std::string_view text, float size)>;

    explicit TextLayout(Measure measure);

    /// Lays out `runs` (sizes in canvas units, times `scale` for pixels) in a box `width` × `height` pixels;
    /// the result stays valid until the next call and while the text is unchanged.
    std::span<const TextPiece> Place(std::span<const TextRun> runs, float scale, float width, float height,
                                     TextAlignment alignment);
    /// Height of the laid-out block in pixels (last Place).
    float BlockHeight() const { return m_blockHeight; }

private:
    void Append(std::string_view token, float size, float width);
    void BreakLine();
    void FinishLine();

    Measure m_measure;
    std::vector<TextPiece> m_pieces;
    float m_maxWidth = 0.0f;
    float m_alignFactor = 0.0f;
    size_t m_lineStart = 0;  ///< first piece of the current line
    float m_lineTop = 0.0f;
    float m_cursor = 0.0f;  ///< x where the next token goes
    float m_lineHeight = 0.0f;
    float m_blockHeight = 0.0f;
};

}  // namespace sky
