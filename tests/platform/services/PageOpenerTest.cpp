/*
 * Checks how a page name turns into a started program: settings JSON maps names to addresses, an
 * address is accepted only if it is an http or https one with a host, and it is then passed to a
 * spawner as an argument list. Most tests inject a spy as the spawner, so nothing is started and
 * the recorded arguments can be compared. The captured warnings show how refusals and failures are
 * reported. One test at the end runs the real spawner and looks for the file it creates.
 */
#include "platform/services/PageOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class PageOpenerTest : public ::testing::Test {
protected:
    // A spawner that records what it was asked to start and starts nothing.
    PageOpener::Spawner Spy(bool succeeds = true) {
        // succeeds is captured by value because the parameter is gone when the spawner runs. The
        // call is recorded before the refusal, so a failed start still counts in m_spawned.
        return [this, succeeds](const std::vector<std::string>& argv, std::string& error) {
            m_spawned.push_back(argv);
            if (!succeeds)
                error = "spy refuses";
            return succeeds;
        };
    }

    std::vector<std::vector<std::string>> m_spawned;
    test::ScratchFolder m_scratch{"skyline-pages"};
    fs::path m_dir = m_scratch.Path();
    test::LogCapture m_log;

    std::vector<std::string> Warnings() const { return m_log.Messages(LogLevel::Warning); }
};

TEST_F(PageOpenerTest, OpensTheSettingsAddressAsOneArgumentOfTheOpener) {
    PageOpener opener(Spy());
    std::string error;
    // Holds characters a shell would act on (& ; $ ( ) ` |) but no space or control character, so
    // it is accepted as an address and must arrive unchanged as a single argument.
    const std::string tricky = "https://example.com/a?x=1&y=$(touch${IFS}/tmp/owned);z=`id`|more";
    // The nested braces become a JSON object because each inner pair starts with a string.
    ASSERT_TRUE(
        opener.ParsePages({{"store", tricky}, {"privacy", "http://example.org/p"}}, "pages.json", error))
        << error;
    EXPECT_TRUE(opener.Open(PageOpener::kStorePage));
    EXPECT_TRUE(opener.Open(PageOpener::kPrivacyPage));
    ASSERT_EQ(m_spawned.size(), 2u);
    EXPECT_EQ(m_spawned[0], (std::vector<std::string>{"xdg-open", tricky}));
    EXPECT_EQ(m_spawned[1], (std::vector<std::string>{"xdg-open", "http://example.org/p"}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PageOpenerTest, RefusesAddressesThatAreNotWebPages) {
    PageOpener opener(Spy());
    // Covers an empty string, other schemes, a missing host, a missing colon, a leading dash that
    // a program could take for an option, and whitespace or control characters. The last entry
    // needs its explicit length, 20 + 1 + 4 = 25: without it the string would end at the zero byte
    // and leave a valid address.
    const std::vector<std::string> refused = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "http://",
        "https:///path-without-host",
        "https//example.com",
        "-https://example.com",
        "https://exa mple.com",
        "https://example.com/\n--help",
        std::string("https://example.com/\0tail", 25),
    };
    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        // Cleared on each pass so that the count below belongs to this address alone.
        m_log.Clear();
        EXPECT_FALSE(PageOpener::IsWebAddress(address));
        EXPECT_FALSE(opener.OpenAddress(address));
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(Warnings()[0].rfind("services: refused", 0), 0u) << Warnings()[0];
    }
    EXPECT_TRUE(m_spawned.empty());
    // The scheme is matched without regard to case, and a numeric host with a port is accepted.
    for (const char* accepted :
         {"http://example.com", "HTTPS://Example.com/x?y=1#z", "https://127.0.0.1:8080/"}) {
        EXPECT_TRUE(PageOpener::IsWebAddress(accepted)) << accepted;
    }
}

TEST_F(PageOpenerTest, UnknownPagesAndFailedStartsAreReported) {
    PageOpener opener(Spy(false));
    std::string error;
    ASSERT_TRUE(opener.ParsePages({{"store", "https://example.com/s"}}, "pages.json", error)) << error;
    // moreApps has no address in these settings, so the call fails before it reaches the spawner;
    // the store page below does reach it and is refused there.
    EXPECT_FALSE(opener.Open(PageOpener::kMoreAppsPage));
    EXPECT_TRUE(m_spawned.empty());
    EXPECT_FALSE(opener.Open(PageOpener::kStorePage));
    EXPECT_EQ(m_spawned.size(), 1u);
    // One warning per failure, in call order: the first names the page, the second carries the
    // spawner's own error text.
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_NE(Warnings()[0].find("'moreApps'"), std::string::npos) << Warnings()[0];
    EXPECT_NE(Warnings()[1].find("spy refuses"), std::string::npos) << Warnings()[1];
}

TEST_F(PageOpenerTest, BadSettingsNameFilePathAndExpectation) {
    struct Case {
        nlohmann::json json;
        const char* expected;
    };
    // Each expected text is a prefix: the source name, the path of the offending value inside the
    // JSON ("/" for the root), then what was wanted. The last case leaves the end of the message
    // unchecked.
    const std::vector<Case> cases = {
        {nlohmann::json::array({"https://example.com"}), "pages.json: /: expected an object"},
        {{{"store", 42}}, "pages.json: /store: expected an http:// or https:// address, found 42"},
        {{{"privacy", "file:///etc/passwd"}},
         "pages.json: /privacy: expected an http:// or https:// address"},
    };
    for (const Case& c : cases) {
        PageOpener opener(Spy());
        std::string error;
        EXPECT_FALSE(opener.ParsePages(c.json, "pages.json", error));
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    PageOpener opener(Spy());
    std::string error;
    EXPECT_FALSE(opener.LoadPages("no/such/pages.json", error));
    EXPECT_NE(error.find("no/such/pages.json: cannot open"), std::string::npos) << error;
}

TEST_F(PageOpenerTest, ShippedSettingsHoldEveryPageTheGameOpens) {
    PageOpener opener(Spy());
    std::string error;
    // Reads the settings file from the source tree rather than a sample, so a page missing there
    // fails here.
    ASSERT_TRUE(opener.LoadPages(fs::path(SKY_SOURCE_DIR) / PageOpener::kSettingsFile, error)) << error;
    // The list is written out by hand: a new page constant is checked only once it is added here.
    for (const char* page : {PageOpener::kStorePage, PageOpener::kDeveloperPage, PageOpener::kPrivacyPage,
                             PageOpener::kRateUsPage, PageOpener::kMoreAppsPage}) {
        EXPECT_NE(opener.Address(page), nullptr) << page;
    }
}

// The real spawner hands each argument over unchanged: a name full of shell syntax becomes one file.
TEST_F(PageOpenerTest, RealSpawnerPassesArgumentsWithoutAShell) {
    const fs::path& dir = m_dir;
    // If a shell split this name at the semicolon, a second touch would create "injected" in the
    // working directory, hence the check there as well as in the scratch folder.
    const fs::path target = dir / "a b; touch injected $(echo x)";
    std::string error;
    ASSERT_TRUE(PageOpener::SpawnDetached({"touch", target.string()}, error)) << error;
    // The spawner does not wait for touch to finish, so the file is polled for up to 500 x 10 ms =
    // 5 s, stopping as soon as it appears.
    for (int i = 0; i < 500 && !fs::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir / "injected"));
    EXPECT_FALSE(fs::exists("injected"));

    // Though the program runs detached, a failure to start it must come back from the call itself,
    // with its name in the error.
    EXPECT_FALSE(PageOpener::SpawnDetached({"skyline-no-such-program"}, error));
    EXPECT_NE(error.find("skyline-no-such-program"), std::string::npos) << error;
}

}  // namespace
}  // namespace sky
