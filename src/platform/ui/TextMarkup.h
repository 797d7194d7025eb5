#pragma once
// The inline markup of UI texts: "<size=N>…</size>" draws the enclosed text at N canvas units; tags nest.
// Anything that is not a well-formed size tag (an unknown tag, a stray "</size>", a bad number) stays in the
// text as it was written, so a typo shows on screen instead of swallowing text.

#include <string_view>
#include <vector>

namespace sky {

/// A stretch of text drawn at one size; `text` points into the parsed string.
struct TextRun {
    std::string_view text;
    float size = 0.0f;  ///< canvas units
};

class TextMarkup {
public:
    /// Splits `text` into runs (cleared first); text outside any tag uses `baseSize`. Runs are never empty.
    static void Parse(std::string_view text, float baseSize, std::vector<TextRun>& runs);
};

}  // namespace sky
