#pragma once
// The UI's typefaces in Dear ImGui's font atlas: DejaVu Sans, regular and bold, baked at a few pixel sizes.
// A text is drawn with the smallest baked size at least as big as it needs (scaled down a little), so every
// "<size=N>" stays crisp; above the largest it is scaled up.

#include <array>
#include <string_view>

struct ImFont;

namespace sky {

class UiFonts {
public:
    /// Adds the faces to the current ImGui context's atlas; before the back end builds the atlas texture.
    /// Falls back to ImGui's built-in font (logged) when the DejaVu files are missing.
    void Load();
    /// The regular face for text drawn `pixels` tall.
    ImFont* Regular(float pixels) const { return Pick(m_regular, pixels); }
    /// The bold face for labels drawn `pixels` tall.
    ImFont* Bold(float pixels) const { return Pick(m_bold, pixels); }
    /// Width in pixels of `text` in `font` at `pixels`.
    static float Measure(ImFont& font, std::string_view text, float pixels);

private:
    static constexpr std::array<float, 4> kSizes = {16.0f, 26.0f, 40.0f, 64.0f};
    using Faces = std::array<ImFont*, kSizes.size()>;

    static ImFont* Pick(const Faces& faces, float pixels);
    static bool LoadFace(const char* path, Faces& faces);

    Faces m_regular{};
    Faces m_bold{};
};

}  // namespace sky
