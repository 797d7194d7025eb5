#include "platform/ui/HelpPanel.h"

#include <imgui.h>

#include <algorithm>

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
    list.AddText(font, size, {x, y}, WidgetPainter::Pack(colour), text.data(), text.data() + text.size(),
                 0.0f, clip);
}

}  // namespace

HelpPanel::HelpPanel(const UiFonts& fonts, const InputBindings& bindings)
    : m_fonts(fonts), m_sections(ControlsHelp::Describe(bindings)) {}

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
    size_t rows = 0;
    for (const auto& section : m_sections)
        rows = std::max(rows, section.lines.size() + 1);
    const float panelWidth = std::min(width - 2.0f * kMargin, kMaxWidth);
    const float room = height - 2.0f * (kMargin + kPadding);
    const float line = std::clamp(room / static_cast<float>(rows + 3), kMinLine, kMaxLine);
    const float panelHeight =
        std::min(height - 2.0f * kMargin, line * static_cast<float>(rows + 3) + 2.0f * kPadding);
    const float left = (width - panelWidth) * 0.5f;
    const float top = (height - panelHeight) * 0.5f;
    list.AddRectFilled({left, top}, {left + panelWidth, top + panelHeight}, WidgetPainter::Pack(kPanel),
                       14.0f);

    const float titleSize = line * 1.3f;
    const float textSize = line * 0.8f;
    DrawString(list, m_fonts.Bold(titleSize), titleSize, left + kPadding, top + kPadding, kTitleColour,
               kTitle);
    const float hintWidth = UiFonts::Measure(*m_fonts.Regular(textSize), kCloseHint, textSize);
    DrawString(list, m_fonts.Regular(textSize), textSize, left + panelWidth - kPadding - hintWidth,
               top + kPadding + (titleSize - textSize), kKeysColour, kCloseHint);

    const float columnWidth =
        (panelWidth - 3.0f * kPadding) / static_cast<float>(std::max<size_t>(m_sections.size(), 1));
    float x = left + kPadding;
    for (const auto& section : m_sections) {
        float nameWidth = 0.0f;
        for (const auto& entry : section.lines)
            nameWidth =
                std::max(nameWidth, UiFonts::Measure(*m_fonts.Bold(textSize), entry.control, textSize));
        const float keysX = x + std::min(nameWidth + line, columnWidth * 0.5f);
        const ImVec4 clip{x, top, x + columnWidth, top + panelHeight - kPadding * 0.5f};
        float y = top + kPadding + titleSize + line;
        DrawString(list, m_fonts.Bold(textSize), textSize, x, y, kSectionColour, section.title, &clip);
        y += line;
        for (const auto& entry : section.lines) {
            DrawString(list, m_fonts.Bold(textSize), textSize, x, y, kNameColour, entry.control, &clip);
            DrawString(list, m_fonts.Regular(textSize), textSize, keysX, y, kKeysColour, entry.keys, &clip);
            y += line;
        }
        x += columnWidth + kPadding;
    }
}

}  // namespace sky
