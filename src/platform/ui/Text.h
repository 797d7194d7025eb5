#pragma once
// A text label: the string (with "<size=N>…</size>" markup), a base size in canvas units, a colour and a
// horizontal alignment. The markup is parsed when the text changes, not when it is drawn.

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/TextMarkup.h"

namespace sky {

template <typename T>
class TypeBuilder;

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> kValues[] = {
        {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"}, {TextAlignment::Right, "Right"}};
};

class Text : public Behaviour {
    SKY_COMPONENT(Text, Behaviour)

public:
    static void Describe(TypeBuilder<Text>& t);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    float FontSize() const { return m_fontSize; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment) { m_alignment = alignment; }
    /// The text split at its size tags.
    const std::vector<TextRun>& Runs() const { return m_runs; }

    void Awake() override { Reparse(); }

private:
    void Reparse() { TextMarkup::Parse(m_text, m_fontSize, m_runs); }

    std::string m_text;
    float m_fontSize = 24.0f;  ///< canvas units (> 0)
    Color m_color{0.2f, 0.2f, 0.2f, 1};
    TextAlignment m_alignment = TextAlignment::Left;
    std::vector<TextRun> m_runs;
};

}  // namespace sky
