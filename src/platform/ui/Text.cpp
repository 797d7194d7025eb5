/*
 * Declares the text's content fields and replaces its string at run time.
 */
#include "platform/ui/Text.h"

#include "platform/scene/TypeBuilder.h"

namespace sky {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::m_text);
    t.Field(
        "fontSize", &Text::m_fontSize, [](float s) { return s > 0; }, "a size above 0");
    t.Field("color", &Text::m_color);
    t.Field("alignment", &Text::m_alignment);
    t.Operation("SetText", &Text::SetText);
}

void Text::SetText(std::string text) {
    m_text = std::move(text);
    // Comes after the assignment so that it runs with the new string in place.
    Reparse();
}

}  // namespace sky
