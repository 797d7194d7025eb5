#pragma once
// Where the game keeps what it writes (the preference store, the analytics log): the folder the app is
// given with --data-dir, else $XDG_DATA_HOME/skyline, else ~/.local/share/skyline. The folder is created.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sky {

class DataDirectory {
public:
    /// The folder name below the user's data folder.
    static constexpr const char* kFolderName = "skyline";

    /// Looks up an environment variable (nullopt when unset); tests pass their own.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    /// Resolves and creates the data directory; nullopt (with a warning naming why) when there is none.
    static std::optional<std::filesystem::path> Resolve(const std::optional<std::filesystem::path>& override,
                                                        const Environment& environment = ProcessEnvironment);

    /// Reads the process environment.
    static std::optional<std::string> ProcessEnvironment(const char* name);

private:
    static std::optional<std::filesystem::path> DefaultLocation(const Environment& environment);
    static bool Create(const std::filesystem::path& folder);
};

}  // namespace sky
