/*
 * Parse scans once from left to right, keeping a stack of open sizes, and cuts a run where an
 * accepted tag changes the size. Text that is not accepted as a tag is stepped over one character
 * at a time and stays in the current run.
 */
#include "platform/ui/TextMarkup.h"

#include <array>
#include <charconv>

namespace sky {

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";
constexpr size_t kMaxDepth = 16;

// Reads "<size=N>" at the start of `text`; returns the tag length, or 0 if it is not one.
size_t ReadOpenTag(std::string_view text, float& size) {
    if (!text.starts_with(kOpen))
        return 0;
    const size_t end = text.find('>');
    if (end == std::string_view::npos)
        return 0;
    const char* first = text.data() + kOpen.size();
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, size);
    // The number must reach up to the '>', so "12px" is refused; the negated comparison refuses
    // NaN as well as zero and negatives.
    if (ec != std::errc() || ptr != last || !(size > 0.0f))
        return 0;
    return end + 1;
}

}  // namespace

void TextMarkup::Parse(std::string_view text, float baseSize, std::vector<TextRun>& runs) {
    runs.clear();
    std::array<float, kMaxDepth> sizes{};
    size_t depth = 0;
    size_t runStart = 0;
    auto currentSize = [&] { return depth == 0 ? baseSize : sizes[depth - 1]; };
    auto flush = [&](size_t end) {
        if (end > runStart)
            runs.push_back({text.substr(runStart, end - runStart), currentSize()});
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        float size = 0.0f;
        const std::string_view rest = text.substr(i);
        if (const size_t length = ReadOpenTag(rest, size); length > 0 && depth < kMaxDepth) {
            // The pending text is emitted before the stack changes, because currentSize reads its
            // top: in "a<size=30>b" the a keeps baseSize.
            flush(i);
            sizes[depth++] = size;
            i += length;
            runStart = i;
        } else if (rest.starts_with(kClose) && depth > 0) {
            flush(i);
            --depth;
            i += kClose.size();
            runStart = i;
        } else {
            ++i;
        }
    }
    flush(text.size());
}

}  // namespace sky
