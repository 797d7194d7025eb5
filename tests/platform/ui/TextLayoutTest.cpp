// Text placement with a measure of half the size per character: wrapping, line breaks, alignment, mixed
// sizes.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/TextLayout.h"

namespace sky {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Stands in for a font, so widths can be worked out by hand: at size 20 each character is 10
    // wide.
    TextLayout m_layout{
        [](std::string_view text, float size) { return static_cast<float>(text.size()) * size * 0.5f; }};
    // Held by the fixture rather than by Place, so the parsed runs are still there while a test
    // reads the returned pieces. The next Place parses into the same vector, so finish with one
    // result before asking for another.
    std::vector<TextRun> m_runs;

    std::span<const TextPiece> Place(std::string_view text, float width, float height,
                                     TextAlignment alignment = TextAlignment::Left, float scale = 1.0f) {
        // 20 is the size of text outside any size tag, before scale is applied.
        TextMarkup::Parse(text, 20.0f, m_runs);
        return m_layout.Place(m_runs, scale, width, height, alignment);
    }
};

TEST_F(TextLayoutTest, ShortTextIsOnePieceCentredVertically) {
    const auto pieces = Place("Play now", 200, 100);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, "Play now");
    EXPECT_FLOAT_EQ(pieces[0].x, 0.0f);
    EXPECT_FLOAT_EQ(pieces[0].y, 40.0f);  // (100 - 20) / 2
    EXPECT_FLOAT_EQ(m_layout.BlockHeight(), 20.0f);
}

TEST_F(TextLayoutTest, AlignmentShiftsEachLineByItsOwnWidth) {
    struct Case {
        TextAlignment alignment;
        float x;
    };
    // "Go" is 20 wide in a 100 wide box.
    for (const Case& c :
         {Case{TextAlignment::Left, 0}, Case{TextAlignment::Center, 40}, Case{TextAlignment::Right, 80}}) {
        // The free space is 100 - 20 = 80: none of it goes to the left of the text, half of it, or
        // all of it.
        const auto pieces = Place("Go", 100, 20, c.alignment);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_FLOAT_EQ(pieces[0].x, c.x);
    }
}

TEST_F(TextLayoutTest, WordsWrapAtTheWidthAndTrailingSpacesDoNotCount) {
    // Each character is 10 wide: "aaaa " fits twice in 95 only without the last space.
    const auto pieces = Place("aaaa bbbb cccc", 95, 100, TextAlignment::Right);
    ASSERT_EQ(pieces.size(), 2u);
    // The piece keeps its trailing space although that space counts neither for wrapping nor for
    // alignment.
    EXPECT_EQ(pieces[0].text, "aaaa bbbb ");
    EXPECT_EQ(pieces[1].text, "cccc");
    // Ten characters would measure 100 and put x at -5; without the last space the line is 90
    // wide.
    EXPECT_FLOAT_EQ(pieces[0].x, 95.0f - 90.0f);
    EXPECT_FLOAT_EQ(pieces[1].x, 95.0f - 40.0f);
    EXPECT_FLOAT_EQ(pieces[1].y - pieces[0].y, 20.0f);
}

TEST_F(TextLayoutTest, NewlinesBreakAndAnEmptyLineKeepsItsHeight) {
    const auto pieces = Place("one\n\ntwo", 500, 100);
    // The empty line yields no piece, yet it takes up 20: "two" starts 40 below "one", and the
    // three lines add up to 60.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "one");
    EXPECT_EQ(pieces[1].text, "two");
    EXPECT_FLOAT_EQ(pieces[1].y - pieces[0].y, 40.0f);
    EXPECT_FLOAT_EQ(m_layout.BlockHeight(), 60.0f);
}

TEST_F(TextLayoutTest, SizeTagsMakePiecesThatShareTheLineBottomAndScale) {
    // With scale 0.5 the sizes 20 and 40 become 10 and 20.
    const auto pieces = Place("x <size=40>BIG</size> y", 1000, 200, TextAlignment::Left, 0.5f);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FLOAT_EQ(pieces[0].size, 10.0f);
    EXPECT_FLOAT_EQ(pieces[1].size, 20.0f);
    EXPECT_EQ(pieces[1].text, "BIG");
    // Pieces on one line are aligned at their bottoms, so the small text sits 10 lower than the
    // top of "BIG".
    EXPECT_FLOAT_EQ(pieces[0].y + pieces[0].size, pieces[1].y + pieces[1].size);
    EXPECT_FLOAT_EQ(pieces[2].y + pieces[2].size, pieces[1].y + pieces[1].size);
    EXPECT_FLOAT_EQ(pieces[1].x, 10.0f);  // "x " at 5 per character
    // "BIG" adds 3 characters of 10 each.
    EXPECT_FLOAT_EQ(pieces[2].x, 10.0f + 30.0f);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxStaysWholeOnItsLine) {
    // "enormousword" measures 120 in a box of 60. It moves to a new line but is not split, and it
    // starts at 0 and runs past the right edge.
    const auto pieces = Place("tiny enormousword", 60, 100);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].text, "enormousword");
    EXPECT_FLOAT_EQ(pieces[1].x, 0.0f);
}

}  // namespace
}  // namespace sky
