#pragma once
// Opens web and store pages in the player's browser. The addresses are settings
// (content/settings/pages.json: page name -> address); only http and https addresses are opened. The page
// is handed to the platform's opener (xdg-open) as a single argument of a spawned process, never through a
// shell, so nothing in an address is interpreted. Tests inject a spawner so that nothing opens.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class PageOpener {
public:
    /// Starts a program with `argv` (argv[0] is looked up on PATH) without waiting; false with `error` on
    /// failure.
    using Spawner = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
    /// Page name -> address.
    using Pages = std::map<std::string, std::string, std::less<>>;

    /// The program that opens an address with the user's preferred application.
    static constexpr const char* kOpenerProgram = "xdg-open";
    /// The pages settings file, relative to the content root's parent.
    static constexpr const char* kSettingsFile = "content/settings/pages.json";
    /// Page names the game opens.
    static constexpr const char* kStorePage = "store";
    static constexpr const char* kDeveloperPage = "developer";
    static constexpr const char* kPrivacyPage = "privacy";
    static constexpr const char* kRateUsPage = "rateUs";
    static constexpr const char* kMoreAppsPage = "moreApps";

    /// An opener with no pages yet that starts real processes unless `spawner` says otherwise.
    explicit PageOpener(Spawner spawner = SpawnDetached);

    /// Reads the page addresses from `file`; on failure returns false with a message naming file, JSON path
    /// and expectation, and keeps the pages it had.
    bool LoadPages(const std::filesystem::path& file, std::string& error);
    /// Same, from JSON already in memory; `file` names it in errors.
    bool ParsePages(const nlohmann::json& json, const std::string& file, std::string& error);

    /// Opens the page named `page` in the settings; false (with a log line) when unknown, refused or not
    /// started.
    bool Open(std::string_view page);
    /// Opens `address`; false (with a log line) when it is not an http(s) address or the opener did not
    /// start.
    bool OpenAddress(std::string_view address);

    /// The address of `page`, or nullptr when the settings have none.
    const std::string* Address(std::string_view page) const;
    /// Whether `address` is an http:// or https:// address with a host and no spaces or control characters.
    static bool IsWebAddress(std::string_view address);

    /// The real spawner: posix_spawnp with the given argv and no shell; the child is reaped in the
    /// background.
    static bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

    /// The process-wide opener for game code; one with no pages until the app installs one.
    static PageOpener& Default();
    /// Makes `opener` the process-wide opener (the app does this at start-up; tests may install their own).
    static void InstallDefault(std::unique_ptr<PageOpener> opener);

private:
    Spawner m_spawner;
    Pages m_pages;
};

}  // namespace sky
