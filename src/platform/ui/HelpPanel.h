#pragma once
// The F1 overlay: a dimmed screen with a rounded panel listing the controls (ControlsHelp) in two columns,
// and, while it is closed, a small "F1  Controls" hint for the first seconds of play. It lists only the
// controls the game has read so far (what does nothing in this scene stays out). Its texts are built and
// measured when it opens; drawing only places them, in a text size at which every line fits its column.

#include <vector>

#include "platform/ui/ControlsHelp.h"

struct ImDrawList;

namespace sky {

class InputSystem;
class UiFonts;

class HelpPanel {
public:
    HelpPanel(const UiFonts& fonts, const InputSystem& input);

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!m_visible); }

    /// Draws the panel (when visible) or the hint (until `hintSeconds` of play) over a screen of the size.
    void Draw(ImDrawList& list, float width, float height, double playSeconds) const;

    /// How long the hint shows after start, in seconds of unscaled time.
    static constexpr double kHintSeconds = 8.0;

    /// Where the panel and its text go on a screen of the given size.
    struct Arrangement {
        float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;  ///< the panel, pixels
        float line = 0.0f;         ///< pixels from one line to the next
        float textSize = 0.0f;     ///< pixels: the largest at which every line fits its column
        float columnWidth = 0.0f;  ///< pixels
        float keysGap = 0.0f;      ///< pixels between a column's widest name and its keys
    };
    Arrangement Arrange(float width, float height) const;
    const std::vector<ControlsHelp::Section>& Sections() const { return m_sections; }
    /// Where a section's keys start, in pixels from its column's left edge, at the arrangement's text size.
    float KeysOffset(size_t section, const Arrangement& arrangement) const;

private:
    void DrawPanel(ImDrawList& list, float width, float height) const;
    void DrawHint(ImDrawList& list, float width) const;

    const UiFonts& m_fonts;
    const InputSystem& m_input;
    std::vector<ControlsHelp::Section> m_sections;
    void MeasureText() const;

    /// Per section, the widest control name (bold) and keys text (regular), in pixels per pixel of text size;
    /// measured on the first arrangement.
    mutable std::vector<float> m_nameWidths;
    mutable std::vector<float> m_keysWidths;
    mutable bool m_measured = false;
    bool m_visible = false;
};

}  // namespace sky
