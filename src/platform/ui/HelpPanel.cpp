/*
 * Draws the list of controls over the screen, or a short hint while the list is closed. SetVisible
 * takes the sections from ControlsHelp on opening and marks the measured widths as stale. The next
 * Arrange refreshes them through MeasureText and fits the panel, line height and text size to the
 * screen; DrawPanel then places every string from that result. Widths are kept per pixel of text
 * size, so a new screen size needs no new measuring.
 */
#include "platform/ui/HelpPanel.h"

#include <imgui.h>

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/WidgetPainter.h"

namespace sky {

namespace {

constexpr const char* kTitle = "Controls";
constexpr const char* kCloseHint = "F1 closes this list";
constexpr const char* kHint = "F1  Controls";
constexpr float kMargin = 24.0f;      ///< pixels between the screen edge and the panel
constexpr float kPadding = 20.0f;     ///< pixels inside the panel
constexpr float kMaxLine = 24.0f;     ///< largest line height in pixels
constexpr float kMinLine = 11.0f;     ///< smallest line height in pixels
constexpr float kMaxWidth = 1100.0f;  ///< widest panel in pixels
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kPanel{0.07f, 0.09f, 0.13f, 0.88f};
constexpr Color kTitleColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSectionColour{0.45f, 0.75f, 1.0f, 1.0f};
constexpr Color kNameColour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr Color kKeysColour{0.8f, 0.84f, 0.9f, 1.0f};
constexpr Color kHintFill{0.07f, 0.09f, 0.13f, 0.6f};

void DrawString(ImDrawList& list, ImFont* font, float size, float x, float y, const Color& colour,
                std::string_view text, const ImVec4* clip = nullptr) {
    // Both ends are passed because a string_view need not end in a null character. The 0 turns
    // wrapping off, and a null clip leaves the text uncut.
    list.AddText(font, size, {x, y}, WidgetPainter::Pack(colour), text.data(), text.data() + text.size(),
                 0.0f, clip);
}

}  // namespace

HelpPanel::HelpPanel(const UiFonts& fonts, const InputSystem& input) : m_fonts(fonts), m_input(input) {}

void HelpPanel::SetVisible(bool visible) {
    // Only the change from closed to open rebuilds the list, so a control first read while the
    // panel is open appears at the next opening.
    if (visible && !m_visible) {
        m_sections = ControlsHelp::Describe(
            m_input.Bindings(), [this](InputId id, bool onScreen) { return m_input.WasRead(id, onScreen); });
        m_measured = false;
    }
    m_visible = visible;
}

void HelpPanel::MeasureText() const {
    // Text widths grow with the size: measured once at a reference size, scaled when drawn. The font atlas
    // has glyphs only once it is baked, so this waits for the first arrangement.
    if (m_measured)
        return;
    m_measured = true;
    m_nameWidths.clear();
    m_keysWidths.clear();
    constexpr float kReference = 20.0f;
    for (const auto& section : m_sections) {
        float name = 0.0f;
        float keys = 0.0f;
        for (const auto& entry : section.lines) {
            // Names are measured in bold and keys in regular, as DrawPanel draws them; a font
            // changed in one place only would make the fitted size wrong.
            name = std::max(name, UiFonts::Measure(*m_fonts.Bold(kReference), entry.control, kReference));
            keys = std::max(keys, UiFonts::Measure(*m_fonts.Regular(kReference), entry.keys, kReference));
        }
        // A name 150 pixels wide at size 20 is kept as 7.5, and so takes 120 pixels at size 16.
        m_nameWidths.push_back(name / kReference);
        m_keysWidths.push_back(keys / kReference);
    }
}

HelpPanel::Arrangement HelpPanel::Arrange(float width, float height) const {
    MeasureText();
    Arrangement a;
    size_t rows = 0;
    // Sections stand side by side, so the longest one sets the row count; the extra row is its
    // heading.
    for (const auto& section : m_sections)
        rows = std::max(rows, section.lines.size() + 1);
    a.width = std::min(width - 2.0f * kMargin, kMaxWidth);
    const float room = height - 2.0f * (kMargin + kPadding);
    // The three added rows hold the title and the gap below it, which take 2.3 lines. With 20 rows
    // on a height of 720, the room is 632 and 632 / 23 is about 27.5, so the line is held at 24
    // and the panel becomes 592 high.
    a.line = std::clamp(room / static_cast<float>(rows + 3), kMinLine, kMaxLine);
    a.height = std::min(height - 2.0f * kMargin, a.line * static_cast<float>(rows + 3) + 2.0f * kPadding);
    a.left = (width - a.width) * 0.5f;
    a.top = (height - a.height) * 0.5f;
    // Three paddings serve two columns: left, between and right. The lower bound of 1 avoids
    // dividing by zero before the first opening, when there are no sections.
    a.columnWidth =
        (a.width - 3.0f * kPadding) / static_cast<float>(std::max<size_t>(m_sections.size(), 1));
    a.keysGap = a.line * 0.6f;
    a.textSize = a.line * 0.8f;
    for (size_t i = 0; i < m_nameWidths.size(); ++i) {
        const float perPixel = m_nameWidths[i] + m_keysWidths[i];
        // The tightest section decides the size for all columns. One without lines has zero width,
        // so it sets no limit and must not be divided by.
        if (perPixel > 0.0f)
            a.textSize = std::min(a.textSize, (a.columnWidth - a.keysGap) / perPixel);
    }
    return a;
}

float HelpPanel::KeysOffset(size_t section, const Arrangement& arrangement) const {
    // A section that has not been measured counts as having no names, which leaves just the gap.
    const float name = section < m_nameWidths.size() ? m_nameWidths[section] : 0.0f;
    return name * arrangement.textSize + arrangement.keysGap;
}

void HelpPanel::Draw(ImDrawList& list, float width, float height, double playSeconds) const {
    if (m_visible) {
        DrawPanel(list, width, height);
    } else if (playSeconds < kHintSeconds) {
        DrawHint(list, width);
    }
}

void HelpPanel::DrawHint(ImDrawList& list, float width) const {
    const float size = 15.0f;
    ImFont* font = m_fonts.Bold(size);
    const float textWidth = UiFonts::Measure(*font, kHint, size);
    const float x = (width - textWidth) * 0.5f;
    const float y = 10.0f;
    list.AddRectFilled({x - 12.0f, y - 5.0f}, {x + textWidth + 12.0f, y + size + 5.0f},
                       WidgetPainter::Pack(kHintFill), size);
    list.AddText(font, size, {x, y}, WidgetPainter::Pack(kNameColour), kHint);
}

void HelpPanel::DrawPanel(ImDrawList& list, float width, float height) const {
    list.AddRectFilled({0, 0}, {width, height}, WidgetPainter::Pack(kDim));
    const Arrangement a = Arrange(width, height);
    list.AddRectFilled({a.left, a.top}, {a.left + a.width, a.top + a.height}, WidgetPainter::Pack(kPanel),
                       14.0f);

    const float titleSize = a.line * 1.3f;
    const float textSize = a.textSize;
    DrawString(list, m_fonts.Bold(titleSize), titleSize, a.left + kPadding, a.top + kPadding, kTitleColour,
               kTitle);
    const float hintSize = a.line * 0.8f;
    const float hintWidth = UiFonts::Measure(*m_fonts.Regular(hintSize), kCloseHint, hintSize);
    // Set against the right edge by its measured width, and lowered by the difference in size so
    // that it ends level with the larger title.
    DrawString(list, m_fonts.Regular(hintSize), hintSize, a.left + a.width - kPadding - hintWidth,
               a.top + kPadding + (titleSize - hintSize), kKeysColour, kCloseHint);

    float x = a.left + kPadding;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const auto& section = m_sections[i];
        const float keysX = x + KeysOffset(i, a);
        // Only a safety: the text size already fits every line.
        const ImVec4 clip{x, a.top, x + a.columnWidth, a.top + a.height - kPadding * 0.5f};
        // Each column starts again at the same height, one line below the title, and its heading
        // uses up the first row.
        float y = a.top + kPadding + titleSize + a.line;
        DrawString(list, m_fonts.Bold(hintSize), hintSize, x, y, kSectionColour, section.title, &clip);
        y += a.line;
        for (const auto& entry : section.lines) {
            DrawString(list, m_fonts.Bold(textSize), textSize, x, y, kNameColour, entry.control, &clip);
            DrawString(list, m_fonts.Regular(textSize), textSize, keysX, y, kKeysColour, entry.keys, &clip);
            y += a.line;
        }
        // The step matches the column width worked out in Arrange, so the second column ends one
        // padding short of the panel's right edge.
        x += a.columnWidth + kPadding;
    }
}

}  // namespace sky
