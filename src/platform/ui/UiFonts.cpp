#include "platform/ui/UiFonts.h"

#include <imgui.h>

#include <cfloat>
#include <filesystem>

#include "platform/core/Log.h"

namespace sky {

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Latin with its accents, the bullet, arrows and the minus sign of the controls list. ImGui keeps the
// pointer.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2022, 0x2022, 0x2190, 0x2193, 0x2212, 0x2212, 0};

}  // namespace

void UiFonts::Load() {
    const bool regular = LoadFace(kRegularPath, m_regular);
    const bool bold = LoadFace(kBoldPath, m_bold);
    if (!regular) {
        Log::Warning(Concat("ui: font ", kRegularPath, " not found; texts use the built-in font"));
        m_regular.fill(ImGui::GetIO().Fonts->AddFontDefault());
    }
    if (!bold)
        m_bold = m_regular;
}

bool UiFonts::LoadFace(const char* path, Faces& faces) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return false;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        ImFontConfig config;
        config.OversampleH = 2;  // crisp enough for UI text at half the atlas of the default 3
        config.OversampleV = 1;
        faces[i] = atlas.AddFontFromFileTTF(path, kSizes[i], &config, kGlyphRanges);
        if (!faces[i])
            return false;
    }
    return true;
}

ImFont* UiFonts::Pick(const Faces& faces, float pixels) {
    for (size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] >= pixels)
            return faces[i];
    }
    return faces.back();
}

float UiFonts::Measure(ImFont& font, std::string_view text, float pixels) {
    return font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

}  // namespace sky
