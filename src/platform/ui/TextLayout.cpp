/*
 * Turns runs of text into positioned pieces. Place cuts each run into tokens and hands words to
 * Append, which wraps and extends the current line, while a newline goes to BreakLine. FinishLine
 * aligns a line once its full width and height are known, and Place then shifts the whole block
 * vertically. The line state lives in members that Place resets at its start.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace sky {

namespace {

// The next token of `text` from `from`: a word with the spaces after it, or a single "\n".
size_t TokenEnd(std::string_view text, size_t from) {
    if (text[from] == '\n')
        return from + 1;
    // Leading spaces skip the first loop and are taken by the second, so a token has at least one
    // character and Place moves forward.
    size_t end = from;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n')
        ++end;
    while (end < text.size() && text[end] == ' ')
        ++end;
    return end;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

float AlignFactor(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return 0.5f;
        case TextAlignment::Right:
            return 1.0f;
        case TextAlignment::Left:
            break;
    }
    return 0.0f;
}

}  // namespace

TextLayout::TextLayout(Measure measure) : m_measure(std::move(measure)) {
    m_pieces.reserve(64);
}

std::span<const TextPiece> TextLayout::Place(std::span<const TextRun> runs, float scale, float width,
                                             float height, TextAlignment alignment) {
    m_pieces.clear();
    m_maxWidth = width;
    m_alignFactor = AlignFactor(alignment);
    m_lineStart = 0;
    m_lineTop = 0.0f;
    m_cursor = 0.0f;
    m_lineHeight = 0.0f;
    for (const TextRun& run : runs) {
        const float size = run.size * scale;
        for (size_t i = 0; i < run.text.size();) {
            const size_t end = TokenEnd(run.text, i);
            const std::string_view token = run.text.substr(i, end - i);
            if (token == "\n") {
                // An empty line takes its height from the newline's run: at 20 pixels, "a\n\nb"
                // starts b's line at 40.
                m_lineHeight = std::max(m_lineHeight, size);
                BreakLine();
            } else {
                Append(token, size, m_measure(TrimRight(token), size));
            }
            i = end;
        }
    }
    FinishLine();
    m_blockHeight = m_lineTop + m_lineHeight;
    // Negative when the block is taller than the box: 50 in 30 gives -10, an equal overflow above
    // and below.
    const float top = (height - m_blockHeight) * 0.5f;
    for (TextPiece& piece : m_pieces)
        piece.y += top;
    return m_pieces;
}

void TextLayout::Append(std::string_view token, float size, float width) {
    // A word wider than the box is not split; at cursor 0 it stays on the line it starts.
    if (m_cursor > 0.0f && m_cursor + width > m_maxWidth)
        BreakLine();
    TextPiece* last = m_pieces.size() > m_lineStart ? &m_pieces.back() : nullptr;
    // Joining needs characters adjacent in memory, because the merged view spans both; a size tag
    // in between prevents it.
    const bool joins = last && last->size == size && last->text.data() + last->text.size() == token.data();
    if (joins) {
        last->text = {last->text.data(), last->text.size() + token.size()};
    } else {
        m_pieces.push_back({token, size, m_cursor, 0.0f});
    }
    // The spaces after a word count for the next word on the line, not for wrapping this one.
    m_cursor += token.size() == TrimRight(token).size() ? width : m_measure(token, size);
    m_lineHeight = std::max(m_lineHeight, size);
}

void TextLayout::BreakLine() {
    FinishLine();
    m_lineTop += m_lineHeight;
    m_lineStart = m_pieces.size();
    m_cursor = 0.0f;
    m_lineHeight = 0.0f;
}

void TextLayout::FinishLine() {
    if (m_pieces.size() == m_lineStart)
        return;
    const TextPiece& last = m_pieces.back();
    const float lineWidth = last.x + m_measure(TrimRight(last.text), last.size);
    // Spaces at the line's end are not counted: a width of 120 centred in 200 shifts by 40.
    const float shift = (m_maxWidth - lineWidth) * m_alignFactor;
    for (size_t i = m_lineStart; i < m_pieces.size(); ++i) {
        m_pieces[i].x += shift;
        m_pieces[i].y = m_lineTop + m_lineHeight - m_pieces[i].size;  // share the line's bottom
    }
}

}  // namespace sky
