/*
 * Checks how size tags cut a string into runs, each with its text and size. Every case is parsed
 * at a base size of 20 and its runs are flattened into one string for comparison.
 */
#include "platform/ui/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    // The cast to int drops the fraction, so a size of 12.5 prints as 12.
    for (const auto& run : runs)
        out += "[" + std::string(run.text) + "@" + std::to_string(static_cast<int>(run.size)) + "]";
    return out;
}

TEST(TextMarkupTest, SizeTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"plain", "[plain@20]"},
        {"Level <size=40>5</size> cleared", "[Level @20][5@40][ cleared@20]"},
        {"<size=30>a<size=50>b</size>c</size>d", "[a@30][b@50][c@30][d@20]"},
        {"<size=12.5>x</size>", "[x@12]"},
        {"<size=30>unclosed", "[unclosed@30]"},
        {"a</size>b", "[a</size>b@20]"},
        {"<size=big>x</size>", "[<size=big>x</size>@20]"},
        {"<size=-3>x", "[<size=-3>x@20]"},
        {"<b>bold</b>", "[<b>bold</b>@20]"},
        {"<size=10></size>", ""},
        {"", ""},
    };
    // One vector serves all cases, so Parse has to replace what the previous case left in it.
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        TextMarkup::Parse(c.text, 20.0f, runs);
        EXPECT_EQ(Describe(runs), c.runs) << c.text;
    }
    // Describe cannot tell 12.5 from 12, so the exact size is checked here.
    TextMarkup::Parse("<size=12.5>x</size>", 20.0f, runs);
    EXPECT_FLOAT_EQ(runs[0].size, 12.5f);
}

}  // namespace
}  // namespace sky
