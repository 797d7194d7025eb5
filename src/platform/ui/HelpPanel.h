#pragma once
// The F1 overlay: a dimmed screen with a rounded panel listing the controls (ControlsHelp) in two columns,
// and, while it is closed, a small "F1  Controls" hint for the first seconds of play. Its texts are built
// once; drawing only places them.

#include <vector>

#include "platform/ui/ControlsHelp.h"

struct ImDrawList;

namespace sky {

class UiFonts;

class HelpPanel {
public:
    HelpPanel(const UiFonts& fonts, const InputBindings& bindings);

    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void Toggle() { m_visible = !m_visible; }

    /// Draws the panel (when visible) or the hint (until `hintSeconds` of play) over a screen of the size.
    void Draw(ImDrawList& list, float width, float height, double playSeconds) const;

    /// How long the hint shows after start, in seconds of unscaled time.
    static constexpr double kHintSeconds = 8.0;

private:
    void DrawPanel(ImDrawList& list, float width, float height) const;
    void DrawHint(ImDrawList& list, float width) const;

    const UiFonts& m_fonts;
    std::vector<ControlsHelp::Section> m_sections;
    bool m_visible = false;
};

}  // namespace sky
